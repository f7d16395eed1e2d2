// Build step: writes the signature and the shipped settings block into the
// reserved section of a freshly linked lister, and fails the build when that
// section does not cover the block's fixed file offset.
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <string>
#include <vector>

#include "common/settings_block.h"
#include "common/system.h"

namespace {

constexpr const char* SECTION_NAME = ".lumalst_settings";

namespace sys = luma::sys;

// Returns 1 so that main can end with the call itself; file trouble exits with 1, a wrong argument
// count with 2.
int Fail(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "place_settings: %s: %s\n", path.c_str(), why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: place_settings LISTER-EXECUTABLE\n");
        return 2;
    }
    const std::string path = argv[1];
    const sys::Result<sys::FileDescriptor> opened = sys::Open(path.c_str(), O_RDWR);
    if (!opened.Ok())
        return Fail(path, std::string("cannot open for update: ") + std::strerror(opened.error));
    const int fd = opened.value.Get();
    const sys::Result<struct stat> status = sys::FStat(fd);
    if (!status.Ok()) return Fail(path, std::strerror(status.error));
    std::vector<char> image(static_cast<std::size_t>(status.value.st_size));
    const sys::Result<std::size_t> got = sys::PReadFull(fd, image.data(), image.size(), 0);
    if (!got.Ok() || got.value != image.size()) return Fail(path, "read failed");
    if (image.size() < sizeof(Elf64_Ehdr)) return Fail(path, "too short for an ELF file");

    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return Fail(path, "not a 64-bit ELF file");
    std::size_t tableEnd = header.e_shoff + std::size_t{header.e_shnum} * sizeof(Elf64_Shdr);
    // section() steps by sizeof(Elf64_Shdr), so another entry size would make it read across
    // entries. With 30 entries of 64 bytes at offset 10000 the table ends at 11920, and the image
    // must be at least that long. The index test also turns away a file with no sections, since
    // every index is >= 0.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || tableEnd > image.size() ||
        header.e_shstrndx >= header.e_shnum)
        return Fail(path, "bad section header table");

    // Copies the entry out instead of pointing into the image, because e_shoff need not be aligned
    // for an Elf64_Shdr. Needs i < e_shnum and the table check above.
    auto section = [&](std::size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, image.data() + header.e_shoff + i * sizeof s, sizeof s);
        return s;
    };
    const Elf64_Shdr names = section(header.e_shstrndx);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section(i);
        if (names.sh_offset + s.sh_name >= image.size() ||
            std::strcmp(image.data() + names.sh_offset + s.sh_name, SECTION_NAME) != 0)
            continue;
        // The section must hold everything from the signature's first byte to the end of the
        // settings, because the writes below use fixed offsets and take nothing from sh_offset. An
        // SHT_NOBITS section, for example, would occupy no bytes in the file.
        if (s.sh_type != SHT_PROGBITS || s.sh_offset > luma::SIGNATURE_OFFSET ||
            s.sh_offset + s.sh_size < luma::SETTINGS_END)
            return Fail(path, std::string(SECTION_NAME) + " at file bytes " +
                                  std::to_string(s.sh_offset) + ".." +
                                  std::to_string(s.sh_offset + s.sh_size) +
                                  " does not cover the settings block at " +
                                  std::to_string(luma::SETTINGS_OFFSET));
        const auto block = luma::ShippedSettings().Bytes();
        // The block is written only after the signature write reported success; if the block then
        // fails, the signature stays in the file and the exit code is 1.
        if (!sys::PWriteAll(fd, luma::SETTINGS_SIGNATURE.data(), luma::SIGNATURE_SIZE,
                            luma::SIGNATURE_OFFSET)
                 .Ok() ||
            !sys::PWriteAll(fd, block.data(), block.size(), luma::SETTINGS_OFFSET).Ok())
            return Fail(path, "write failed");
        return 0;
    }
    return Fail(path, std::string("no section ") + SECTION_NAME);
}
