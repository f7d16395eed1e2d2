// Every element of the picture syntax, with and without automatic fill.
#include "ui/picture_validator.h"

#include <gtest/gtest.h>

namespace luma::ui {
namespace {

using R = PictureResult;

struct PictureCase {
    const char* picture;
    bool fill;
    const char* input;
    R result;
    const char* output; // the text after matching (unchanged on Error and Syntax)
};

const PictureCase CASES[] = {
    // # digits
    {"###", false, "123", R::Complete, "123"},
    {"###", false, "12", R::Incomplete, "12"},
    {"###", false, "12a", R::Error, "12a"},
    {"###", false, "1234", R::Error, "1234"},
    {"###", false, "", R::Empty, ""},
    // ? letters, kept as typed
    {"???", false, "aBc", R::Complete, "aBc"},
    {"???", false, "a1", R::Error, "a1"},
    // & letters, upper-cased
    {"&&", false, "ab", R::Complete, "AB"},
    {"&", false, "1", R::Error, "1"},
    // ! any character, upper-cased; @ any character as it is
    {"!!!", false, "a1-", R::Complete, "A1-"},
    {"@@", false, "x!", R::Complete, "x!"},
    // * repetition: unbounded and counted
    {"*!", false, "zip", R::Complete, "ZIP"},
    {"*!", false, "", R::Empty, ""},
    {"*#", false, "98765", R::Complete, "98765"},
    {"*#", false, "98x", R::Error, "98x"},
    {"*3#", false, "12", R::Incomplete, "12"},
    {"*3#", false, "123", R::Complete, "123"},
    {"*3#", false, "1234", R::Error, "1234"},
    {"*2{#?}", false, "1a2b", R::Complete, "1a2b"},
    {"*2{#?}", false, "1a2", R::Incomplete, "1a2"},
    {"*2{#?}", false, "1a2b3", R::Error, "1a2b3"},
    // {} groups and , alternatives; literals match in any case and are
    // stored as the picture writes them
    {"{##}-{##}", false, "12-34", R::Complete, "12-34"},
    {"{Yes,No}", false, "y", R::Incomplete, "Y"},
    {"{Yes,No}", false, "NO", R::Complete, "No"},
    {"{Yes,No}", false, "x", R::Error, "x"},
    {"#,?", false, "5", R::Complete, "5"},
    {"#,?", false, "x", R::Complete, "x"},
    {"#,?", false, "5x", R::Error, "5x"},
    // [] optional parts
    {"#[#]", false, "1", R::Complete, "1"},
    {"#[#]", false, "12", R::Complete, "12"},
    {"#[#]", false, "123", R::Error, "123"},
    {"#[-#]", true, "1", R::Complete, "1"}, // an optional part is never filled in
    {"#[-#]", false, "1-2", R::Complete, "1-2"},
    // ; takes the next character literally
    {";#;*#", false, "#*5", R::Complete, "#*5"},
    {";#;*#", false, "#*", R::Incomplete, "#*"},
    {";#;*#", false, "5", R::Error, "5"},
    // automatic fill: literals after the input, and literals before a
    // character that can only come after them
    {"##-##", true, "12", R::Incomplete, "12-"},
    {"##-##", false, "12", R::Incomplete, "12"},
    {"##-##", true, "123", R::Incomplete, "12-3"},
    {"##-##", false, "123", R::Error, "123"},
    {";#;*#", true, "5", R::Complete, "#*5"},
    {"{Yes,No}", true, "y", R::Complete, "Yes"},
    {"{Yes,No}", true, "n", R::Complete, "No"},
    {"{Jan,Jun}", true, "J", R::Incomplete, "J"}, // two ways on: nothing to fill
    {"{Jan,Jun}", true, "ja", R::Complete, "Jan"},
    {"(###) ###-####", true, "5551234567", R::Complete, "(555) 123-4567"},
    // malformed pictures
    {"{##", false, "1", R::Syntax, "1"},
    {"##]", false, "1", R::Syntax, "1"},
    {"#*", false, "1", R::Syntax, "1"},
    {"#;", false, "1", R::Syntax, "1"},
    {"[#", false, "1", R::Syntax, "1"},
    // counts: one too large to hold in any integer, and nested counts whose
    // product is too large to unroll (96 million states), are refused;
    // nested counts of a sensible size still work
    {"*99999999999999999999#", false, "1", R::Syntax, "1"},
    {"*99*99*99*99#", false, "1", R::Syntax, "1"},
    {"*99*99*99*0#", false, "1", R::Syntax, "1"}, // a million steps that make no state
    {"*9*9*9#", false, "12", R::Incomplete, "12"},
};

TEST(PictureValidator, EverySyntaxElement) {
    for (const PictureCase& c : CASES) {
        PictureValidator v(c.picture, c.fill);
        std::string text = c.input;
        R r = v.match(text, c.fill);
        EXPECT_EQ(static_cast<int>(r), static_cast<int>(c.result))
            << c.picture << " on \"" << c.input << "\" fill " << c.fill;
        EXPECT_EQ(text, c.output) << c.picture << " on \"" << c.input << "\" fill " << c.fill;
    }
}

TEST(PictureValidator, SyntaxIsReported) {
    EXPECT_TRUE(PictureValidator("*!", false).syntaxOk());
    EXPECT_FALSE(PictureValidator("{#", false).syntaxOk());
    std::string text = "1";
    EXPECT_FALSE(PictureValidator("{#", false).isValidInput(text, false));
}

TEST(PictureValidator, AutomaticFillReachesTheEndOfALongRunOfLiterals) {
    const PictureValidator v("*255-*45-#", true);
    std::string text = "-";
    EXPECT_TRUE(v.isValidInput(text, false));
    EXPECT_EQ(text, std::string(300, '-'));
}

TEST(PictureValidator, InputAndFinishedTexts) {
    PictureValidator v("###", false);
    std::string partial = "12";
    EXPECT_TRUE(v.isValidInput(partial, false));
    std::string wrong = "1x";
    EXPECT_FALSE(v.isValidInput(wrong, false));
    EXPECT_FALSE(v.isValid("12"));
    EXPECT_TRUE(v.isValid("123"));
    EXPECT_TRUE(v.isValid("")); // an empty field is left to the program
}

TEST(PictureValidator, FillIsSuppressedOnRequest) {
    PictureValidator v("##-##", true);
    std::string text = "12";
    EXPECT_TRUE(v.isValidInput(text, true));
    EXPECT_EQ(text, "12");
    EXPECT_TRUE(v.isValidInput(text, false));
    EXPECT_EQ(text, "12-");
}

TEST(PictureValidator, UpperCasingAcceptsEveryText) {
    PictureValidator v("*!", false);
    for (const char* s : {"", "a", "zi", "zip", "a.b", "1 2"}) EXPECT_TRUE(v.isValid(s)) << s;
}

} // namespace
} // namespace luma::ui
