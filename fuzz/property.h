// What every fuzz program checks with: a property that must hold for each
// input. A broken property prints its name and what was seen, then aborts,
// so that libFuzzer keeps the input as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luma::fuzz {

// A finding whose mend has not landed yet is named in LUMA_FUZZ_OPEN
// (names separated by commas); its property is then not checked, so that the
// other properties of the same program keep running.
inline bool PropertyOpen(std::string_view property) {
    const char* open = std::getenv("LUMA_FUZZ_OPEN");
    if (open == nullptr) return false;
    std::string_view list(open);
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (list.substr(0, comma) == property) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// Called once a property is broken, before the abort (see fuzz/fixture.h).
inline void (*&FailureCleanup())() {
    static void (*cleanup)() = nullptr;
    return cleanup;
}

// Aborts unless holds; detail() says what was seen (only built on failure).
template <typename Detail> void Require(bool holds, const char* property, Detail detail) {
    if (holds) return;
    if (PropertyOpen(property)) return;
    const std::string text = detail();
    std::fprintf(stderr, "\nPROPERTY BROKEN: %s\n%s\n", property, text.c_str());
    if (FailureCleanup() != nullptr) FailureCleanup()();
    std::abort();
}
inline void Require(bool holds, const char* property) {
    Require(holds, property, [] { return std::string(); });
}

// Bytes as readable text: printable ASCII as it is, the rest as \xNN.
inline std::string Show(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"') {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out + "\"";
}

// The fuzz input read front to back; past its end every read gives 0.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}
    bool Empty() const { return at_ >= bytes_.size(); }
    std::size_t Left() const { return bytes_.size() - at_; }
    std::uint8_t Byte() { return Empty() ? 0 : bytes_[at_++]; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
    // Up to n bytes.
    std::string_view Take(std::size_t n) {
        n = n < Left() ? n : Left();
        std::string_view part(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return part;
    }
    // The bytes up to the next `end` byte (dropped) or to the end.
    std::string_view Until(std::uint8_t end) {
        std::size_t n = 0;
        while (at_ + n < bytes_.size() && bytes_[at_ + n] != end) ++n;
        std::string_view part = Take(n);
        if (!Empty()) ++at_;
        return part;
    }
    std::string_view Rest() { return Take(Left()); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The input cut into pieces at each `end` byte.
inline std::vector<std::string_view> Pieces(const std::uint8_t* data, std::size_t size,
                                            std::uint8_t end) {
    Input in(data, size);
    std::vector<std::string_view> pieces;
    while (!in.Empty()) pieces.push_back(in.Until(end));
    return pieces;
}

} // namespace luma::fuzz
