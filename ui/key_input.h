// Terminal input as keys: the bytes a terminal sends (and the keys its
// terminal library already recognised) become BIOS key codes.
//
// An Escape followed at once by another key is that key with Alt; cursor and
// function keys are known in their CSI and SS3 forms both; UTF-8 characters
// become their code page 437 byte. A byte that is not valid UTF-8, or a
// character code page 437 lacks, is one key that is ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace luma::ui {

// A byte from the terminal, or a key already decoded (as a BIOS key code, 0
// for one this toolkit does not know).
struct InputToken {
    bool isKey = false;
    std::uint8_t byte = 0;
    std::uint16_t key = 0;

    static InputToken Byte(std::uint8_t b) { return {false, b, 0}; }
    static InputToken Key(std::uint16_t k) { return {true, 0, k}; }
};

struct KeyInput {
    bool incomplete = false; // more input may complete it: wait a moment and ask again
    std::size_t consumed = 0;
    std::uint16_t key = 0; // 0: the input was one key that means nothing
};

// The first key of `tokens`. With `final` set no more input is on its way
// at once, so an unfinished sequence is settled (an Escape alone is Escape).
KeyInput DecodeKeyInput(std::span<const InputToken> tokens, bool final);

// The key code of one byte typed: Enter for CR and LF, Backspace for BS and DEL.
std::uint16_t KeyOfByte(std::uint8_t b);

} // namespace luma::ui
