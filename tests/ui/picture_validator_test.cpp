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
    {"###", false, "123", R::complete, "123"},
    {"###", false, "12", R::incomplete, "12"},
    {"###", false, "12a", R::error, "12a"},
    {"###", false, "1234", R::error, "1234"},
    {"###", false, "", R::empty, ""},
    // ? letters, kept as typed
    {"???", false, "aBc", R::complete, "aBc"},
    {"???", false, "a1", R::error, "a1"},
    // & letters, upper-cased
    {"&&", false, "ab", R::complete, "AB"},
    {"&", false, "1", R::error, "1"},
    // ! any character, upper-cased; @ any character as it is
    {"!!!", false, "a1-", R::complete, "A1-"},
    {"@@", false, "x!", R::complete, "x!"},
    // * repetition: unbounded and counted
    {"*!", false, "zip", R::complete, "ZIP"},
    {"*!", false, "", R::empty, ""},
    {"*#", false, "98765", R::complete, "98765"},
    {"*#", false, "98x", R::error, "98x"},
    {"*3#", false, "12", R::incomplete, "12"},
    {"*3#", false, "123", R::complete, "123"},
    {"*3#", false, "1234", R::error, "1234"},
    {"*2{#?}", false, "1a2b", R::complete, "1a2b"},
    {"*2{#?}", false, "1a2", R::incomplete, "1a2"},
    {"*2{#?}", false, "1a2b3", R::error, "1a2b3"},
    // {} groups and , alternatives; literals match in any case and are
    // stored as the picture writes them
    {"{##}-{##}", false, "12-34", R::complete, "12-34"},
    {"{Yes,No}", false, "y", R::incomplete, "Y"},
    {"{Yes,No}", false, "NO", R::complete, "No"},
    {"{Yes,No}", false, "x", R::error, "x"},
    {"#,?", false, "5", R::complete, "5"},
    {"#,?", false, "x", R::complete, "x"},
    {"#,?", false, "5x", R::error, "5x"},
    // [] optional parts
    {"#[#]", false, "1", R::complete, "1"},
    {"#[#]", false, "12", R::complete, "12"},
    {"#[#]", false, "123", R::error, "123"},
    {"#[-#]", true, "1", R::complete, "1"}, // an optional part is never filled in
    {"#[-#]", false, "1-2", R::complete, "1-2"},
    // ; takes the next character literally
    {";#;*#", false, "#*5", R::complete, "#*5"},
    {";#;*#", false, "#*", R::incomplete, "#*"},
    {";#;*#", false, "5", R::error, "5"},
    // automatic fill: literals after the input, and literals before a
    // character that can only come after them
    {"##-##", true, "12", R::incomplete, "12-"},
    {"##-##", false, "12", R::incomplete, "12"},
    {"##-##", true, "123", R::incomplete, "12-3"},
    {"##-##", false, "123", R::error, "123"},
    {";#;*#", true, "5", R::complete, "#*5"},
    {"{Yes,No}", true, "y", R::complete, "Yes"},
    {"{Yes,No}", true, "n", R::complete, "No"},
    {"{Jan,Jun}", true, "J", R::incomplete, "J"}, // two ways on: nothing to fill
    {"{Jan,Jun}", true, "ja", R::complete, "Jan"},
    {"(###) ###-####", true, "5551234567", R::complete, "(555) 123-4567"},
    // malformed pictures
    {"{##", false, "1", R::syntax, "1"},
    {"##]", false, "1", R::syntax, "1"},
    {"#*", false, "1", R::syntax, "1"},
    {"#;", false, "1", R::syntax, "1"},
    {"[#", false, "1", R::syntax, "1"},
    // counts: one too large to hold in any integer, and nested counts whose
    // product is too large to unroll (96 million states), are refused;
    // nested counts of a sensible size still work
    {"*99999999999999999999#", false, "1", R::syntax, "1"},
    {"*99*99*99*99#", false, "1", R::syntax, "1"},
    {"*99*99*99*0#", false, "1", R::syntax, "1"}, // a million steps that make no state
    {"*9*9*9#", false, "12", R::incomplete, "12"},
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
