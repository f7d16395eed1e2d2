// Room for the settings block inside the lister executable. The linker places
// this section ahead of the code (settings_region.ld), so that it covers file
// bytes SETTINGS_OFFSET onwards; tools/place_settings then writes the shipped
// block and its signature there. Nothing in the program refers to it: the
// lister reads the block from its own file, as the setup program writes it.
asm(".section .lumalst_settings,\"a\",@progbits\n"
    ".fill 16384,1,0\n"
    ".previous\n");
