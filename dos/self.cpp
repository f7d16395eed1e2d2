/*
 * Gives access to the running program's own file, by path or as bytes already in memory.
 * OwnImageBytes hands a query to dl_iterate_phdr, whose callback fills in the address; the span
 * returned points into the loaded image and copies nothing.
 */
#include "dos/self.h"

#include <link.h>

namespace luma::dos {

std::string OwnExecutablePath() {
    return "/proc/self/exe";
}

namespace {

struct ImageQuery {
    std::uint64_t offset;
    std::size_t size;
    const std::uint8_t* found = nullptr;
};

// The first object reported is the program itself.
int FindInProgram(dl_phdr_info* info, std::size_t, void* data) {
    auto* query = static_cast<ImageQuery*>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_R) == 0) continue;
        // Measured by p_filesz, since memory past it is zero fill and not from the file.
        if (query->offset < segment.p_offset ||
            query->offset + query->size > segment.p_offset + segment.p_filesz)
            continue;
        // For a segment at file offset 0x1000 and address 0x2000, offset 0x1010 is found at the
        // load base plus 0x2010.
        query->found = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + segment.p_vaddr +
                                                             (query->offset - segment.p_offset));
        break;
    }
    return 1; // no other object is looked at
}

} // namespace

std::optional<std::span<const std::uint8_t>> OwnImageBytes(std::uint64_t offset, std::size_t size) {
    ImageQuery query{offset, size};
    dl_iterate_phdr(FindInProgram, &query);
    if (query.found == nullptr) return std::nullopt;
    return std::span<const std::uint8_t>(query.found, size);
}

} // namespace luma::dos
