/* Place the settings region right after the ELF headers and notes, ahead of
   the code, so that it covers the block's fixed file offset. */
SECTIONS
{
  .lumalst_settings : { KEEP(*(.lumalst_settings)) }
}
INSERT BEFORE .init;
