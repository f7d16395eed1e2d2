// Picture validators: any picture and any text are matched without fault, and
// a text that is accepted (as typed, or as finished) is accepted again in the
// form the validator gave it back, unchanged.
#include <string>

#include "fuzz/property.h"
#include "ui/picture_validator.h"

namespace {

using luma::fuzz::Require;
using luma::fuzz::Show;
using luma::ui::PictureResult;
using luma::ui::PictureValidator;

} // namespace

// A flag byte (automatic fill, fill while matching, fill suppressed while
// typing), the picture, a zero byte, the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luma::fuzz::Input in(data, size);
    const std::uint8_t flags = in.Byte();
    const std::string picture(in.Until(0).substr(0, 64));
    const std::string text(in.Rest().substr(0, 64));
    const PictureValidator validator(picture, (flags & 1) != 0);
    const bool fill = (flags & 2) != 0;
    const bool suppressFill = (flags & 4) != 0;
    auto context = [&] {
        return "picture " + Show(picture) + " text " + Show(text) + " flags " +
               std::to_string(flags & 7);
    };

    std::string matched = text;
    const PictureResult result = validator.match(matched, fill);
    if (result == PictureResult::error || result == PictureResult::syntax) {
        Require(matched == text, "picture-error-leaves-text", context);
    }
    if (result == PictureResult::complete) {
        std::string again = matched;
        Require(validator.match(again, fill) == PictureResult::complete,
                "picture-complete-text-complete-again",
                [&] { return context() + " -> " + Show(matched); });
        Require(again == matched, "picture-complete-text-unchanged",
                [&] { return context() + " -> " + Show(matched) + " -> " + Show(again); });
        Require(validator.isValid(matched), "picture-complete-text-valid",
                [&] { return context() + " -> " + Show(matched); });
    }

    std::string typed = text;
    if (validator.isValidInput(typed, suppressFill)) {
        std::string again = typed;
        Require(validator.isValidInput(again, suppressFill), "picture-typed-text-accepted-again",
                [&] { return context() + " -> " + Show(typed); });
        Require(again == typed, "picture-typed-text-unchanged",
                [&] { return context() + " -> " + Show(typed) + " -> " + Show(again); });
    }
    return 0;
}
