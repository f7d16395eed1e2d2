// The terminal writer under any sequence of screen operations: it never sends
// a control byte other than CR, LF, BEL and BS, every escape sequence it makes
// is whole, and reading its bytes back as a terminal would gives the glyphs
// written, in order, each in the attribute it was written in.
#include <string>
#include <vector>

#include "common/cp437.h"
#include "console/cp437.h"
#include "console/terminal_writer.h"
#include "fuzz/property.h"
#include "fuzz/utf8_reference.h"

namespace {

using luma::console::Attribute;
using luma::console::SinkKind;
using luma::console::TerminalWriter;
using luma::fuzz::Require;
using luma::fuzz::Show;

struct Written {
    std::uint8_t ch;
    Attribute attr;
};

// What the operations should have produced.
struct Expected {
    std::vector<Written> glyphs;
    std::string controls; // CR, LF, BEL and BS, in order
};

// The writer as the console drives it: CR, LF, BEL and BS act, every other
// byte is a glyph; runs go the fast way where the console takes it.
void Play(luma::fuzz::Input& in, TerminalWriter& writer, Expected& expected) {
    const bool terminal = writer.Kind() == SinkKind::terminal;
    auto control = [&](char c) {
        if (terminal || c == '\n') expected.controls += c;
    };
    while (!in.Empty()) {
        const std::uint8_t op = in.Byte();
        const auto attr = static_cast<Attribute>(in.Byte());
        switch (op % 10) {
        case 0: {
            const std::uint8_t ch = in.Byte();
            if (!luma::console::IsScreenControl(ch)) {
                writer.Glyph(ch, attr);
                expected.glyphs.push_back({ch, attr});
            } else if (ch == '\r') {
                writer.CarriageReturn(), control('\r');
            } else if (ch == '\n') {
                writer.LineFeed(attr), control('\n');
            } else if (ch == '\a') {
                writer.Bell(), control('\a');
            } else {
                writer.Backspace(), control('\b');
            }
            break;
        }
        case 1:
        case 2: {
            const std::string_view run = in.Take(in.Byte() % 40);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(run.data());
            if (op % 10 == 2 && luma::console::AllPlainAscii(bytes, run.size()))
                writer.AsciiGlyphs(bytes, run.size(), attr);
            else
                writer.Glyphs(bytes, run.size(), attr);
            for (const std::uint8_t ch : run) expected.glyphs.push_back({ch, attr});
            break;
        }
        case 3:
            // Plain text keeps a long line whole: only the terminal is told of the wrap.
            writer.Wrap(attr);
            if (terminal) control('\r'), control('\n');
            break;
        case 4: {
            const int column = in.Byte();
            writer.ColumnTo(column);
            if (column == 0) control('\r');
            break;
        }
        case 5: {
            const int column = in.Byte();
            writer.MoveTo(column, in.Byte());
            break;
        }
        case 6: writer.Clear(attr); break;
        case 7: writer.CursorVisible((attr & 1) != 0); break;
        case 8: writer.ResetColors(); break;
        case 9: writer.EraseToEndOfRow(attr); break;
        }
    }
}

// The terminal's view of the bytes: SGR sequences set the attribute, other
// sequences are taken whole, each glyph is shown in the attribute in force.
void Check(std::string_view out, const Expected& expected, bool terminal) {
    int fg = -1, bg = -1; // unknown: the terminal's own colours
    bool blink = false;
    std::size_t glyph = 0;
    std::string controls;
    for (std::size_t i = 0; i < out.size();) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b == 0x1B) {
            Require(terminal, "writer-plain-has-no-escapes", [&] { return Show(out); });
            std::size_t k = i + 1;
            const bool csi = k < out.size() && out[k] == '[';
            ++k;
            const std::size_t params = k;
            while (k < out.size() && out[k] >= 0x30 && out[k] <= 0x3F) ++k;
            const std::size_t paramsEnd = k;
            while (k < out.size() && out[k] >= 0x20 && out[k] <= 0x2F) ++k;
            const bool whole = csi && k < out.size() && out[k] >= 0x40 && out[k] <= 0x7E;
            Require(whole, "writer-escape-sequences-whole",
                    [&] { return "at " + std::to_string(i) + ": " + Show(out.substr(i, 24)); });
            if (!whole) {
                i = k;
                continue;
            }
            if (out[k] == 'm') {
                std::string_view list = out.substr(params, paramsEnd - params);
                while (true) {
                    const std::size_t semi = list.find(';');
                    const int n = std::atoi(std::string(list.substr(0, semi)).c_str());
                    if (n == 0) fg = bg = -1, blink = false;
                    if (n == 5) blink = true;
                    if (n == 25) blink = false;
                    if (n >= 30 && n <= 37) fg = luma::console::AnsiColor(n - 30);
                    if (n >= 90 && n <= 97) fg = 8 + luma::console::AnsiColor(n - 90);
                    if (n >= 40 && n <= 47) bg = luma::console::AnsiColor(n - 40);
                    if (semi == std::string_view::npos) break;
                    list.remove_prefix(semi + 1);
                }
            }
            i = k + 1;
            continue;
        }
        if (b < 0x20) {
            Require(luma::console::IsScreenControl(b), "writer-no-stray-controls",
                    [&] { return "byte " + std::to_string(b) + " in " + Show(out); });
            controls += static_cast<char>(b);
            ++i;
            continue;
        }
        const luma::fuzz::CodePoint cp = luma::fuzz::ReadCodePoint(out, i);
        Require(cp.length != 0, "writer-glyphs-are-utf8",
                [&] { return "at " + std::to_string(i) + ": " + Show(out.substr(i, 8)); });
        Require(glyph < expected.glyphs.size(), "writer-glyphs-as-written",
                [&] { return "more glyphs than written: " + Show(out); });
        const Written& w = expected.glyphs[glyph++];
        const std::optional<std::uint8_t> shown = luma::Cp437FromGlyph(cp.value);
        Require(shown && *shown == (w.ch == 0 ? ' ' : w.ch), "writer-glyphs-as-written", [&] {
            return "glyph " + std::to_string(glyph - 1) + " written as byte " +
                   std::to_string(w.ch) + " shows as U+" + std::to_string(cp.value);
        });
        if (terminal) {
            const int attr = fg | bg << 4 | (blink ? 0x80 : 0);
            Require(fg >= 0 && bg >= 0 && attr == w.attr, "writer-glyph-attributes", [&] {
                return "glyph " + std::to_string(glyph - 1) + " written in " +
                       std::to_string(w.attr) + " shows in " + std::to_string(attr);
            });
        }
        i += cp.length;
    }
    Require(glyph == expected.glyphs.size(), "writer-glyphs-as-written", [&] {
        return std::to_string(expected.glyphs.size() - glyph) + " glyphs missing from " + Show(out);
    });
    Require(controls == expected.controls, "writer-controls-as-written",
            [&] { return "sent " + Show(controls) + ", wanted " + Show(expected.controls); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const SinkKind kind : {SinkKind::terminal, SinkKind::plain}) {
        luma::fuzz::Input in(data, size);
        TerminalWriter writer;
        writer.Bind(-1, kind);
        Expected expected;
        Play(in, writer, expected);
        Check(writer.Pending(), expected, kind == SinkKind::terminal);
    }
    return 0;
}
