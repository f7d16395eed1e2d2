// Picture validators: an input text is checked, and converted as it is
// typed, against a picture such as "###-####" or "{Jan,Feb,Mar}".
//
//   #  a digit                 ?  a letter
//   &  a letter, to upper case !  any character, to upper case
//   @  any character           *  repetition: *n<item> exactly n times,
//   {} a group                       *<item> any number of times
//   [] an optional part        ,  separates alternatives
//   ;  takes the next character literally
// Every other character is a literal; it matches regardless of case and is
// stored as written in the picture. With automatic fill, literals that must
// follow the input are added as soon as the input reaches them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace luma::ui {

enum class [[nodiscard]] PictureResult{
    complete,   // the whole picture is matched
    incomplete, // the text is a valid start, more must follow
    empty,      // no text
    error,      // the text does not fit the picture
    syntax,     // the picture itself is malformed
};

// The capital of a character in the text's character set.
using CaseFunction = unsigned char (*)(unsigned char);
// a-z to A-Z, every other byte as it is.
unsigned char AsciiUpper(unsigned char c);

class PictureValidator {
  public:
    // `upper` gives the capitals that "&", "!" and the literals use; the
    // default knows ASCII letters only.
    PictureValidator(std::string picture, bool autoFill, CaseFunction upper = AsciiUpper);
    ~PictureValidator();
    PictureValidator(const PictureValidator&) = delete;
    PictureValidator& operator=(const PictureValidator&) = delete;

    const std::string& picture() const { return picture_; }
    bool autoFill() const { return autoFill_; }
    bool syntaxOk() const;

    // Matches text, replacing it by its converted (and, when fill is on and
    // not suppressed, filled) form unless the result is error or syntax.
    PictureResult match(std::string& text, bool fill) const;

    // While typing: false when the text cannot lead to a match. Converts
    // and (with automatic fill, unless suppressed) fills the text.
    bool isValidInput(std::string& text, bool suppressFill) const;
    // For a finished text: complete, or empty.
    bool isValid(const std::string& text) const;

  private:
    struct Program;
    std::string picture_;
    bool autoFill_;
    std::unique_ptr<Program> program_;
};

} // namespace luma::ui
