// Volume labels from udev's link names: any name decodes without fault into
// a label search name of at most 8 + 1 + 3 characters, upper case, with no
// control byte in it, and so does the footer's text of it.
#include <string>

#include "dos/volume_label.h"
#include "fuzz/property.h"
#include "lister/scan.h"

namespace {

using luma::fuzz::Require;
using luma::fuzz::Show;

bool HasControlByte(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view linkName(reinterpret_cast<const char*>(data), size);
    const std::string raw = luma::dos::DecodeUdevName(linkName);
    Require(raw.size() <= linkName.size(), "label-decoding-never-grows",
            [&] { return Show(linkName) + " -> " + Show(raw); });

    const std::string name = luma::dos::LabelSearchName(raw);
    auto context = [&] { return Show(linkName) + " -> " + Show(name); };
    Require(name.size() <= 12, "label-search-name-bounded", context);
    Require(name.size() <= 8 || name[8] == '.', "label-search-name-8-3", context);
    Require(name.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos,
            "label-upper-case", context);
    Require(!HasControlByte(name), "label-no-control-bytes", context);

    const std::string footer = luma::lister::VolumeLabelText(name);
    Require(footer.size() <= luma::lister::VOLUME_LABEL_MAX && !HasControlByte(footer),
            "label-no-control-bytes", [&] { return context() + " -> footer " + Show(footer); });
    return 0;
}
