/* SPDX-License-Identifier: MIT */
/* Place the settings region right after the ELF headers (and the
   interpreter's name in a dynamic build), ahead of the symbol and relocation
   tables and the code, so that it covers the block's fixed file offset
   however large those grow. */
SECTIONS
{
  .lumalst_settings : { KEEP(*(.lumalst_settings)) }
}
INSERT AFTER .interp;
