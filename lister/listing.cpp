#include "lister/listing.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "common/dos_error.h"
#include "common/small_copy.h"
#include "common/utf8.h"
#include "console/cp437.h"
#include "console/runtime_error.h"
#include "dos/path.h"
#include "lister/console_output.h"
#include "lister/entry_format.h"
#include "lister/help_screen.h"
#include "lister/host_name_text.h"
#include "lister/number_text.h"
#include "lister/paging.h"
#include "lister/run.h"

namespace luma::lister {

using enum DefaultsByte;

namespace {

constexpr char DIRECTORY_MARKER[] = " [DIR] ";
constexpr char FOOTER_BULLET[] = "\xFE ";
constexpr std::size_t SIZE_FIELD = 7;
constexpr std::size_t PATH_TITLE_ROOM = 56;
constexpr std::size_t ATTRIBUTE_FIELD_2 = 5; // two columns
constexpr std::size_t ATTRIBUTE_FIELD_3 = 6; // three columns
constexpr std::size_t NAME_FIELD = 12;       // base, blank, extension
constexpr std::size_t RIGHT_ALIGNED_MAX = 8; // room for the widest field
// The long-name view: the two-column fields and a blank before the name,
// which goes on a row of its own on a screen narrower than this.
constexpr int LONG_NAME_FIELDS = 40;
constexpr int LONG_NAME_ROW_MIN = 60;
constexpr char32_t CUT_MARK = U'\u2026';
static_assert(SIZE_FIELD <= RIGHT_ALIGNED_MAX && ATTRIBUTE_FIELD_3 <= RIGHT_ALIGNED_MAX);

void Write(console::Console& out, std::string_view text) {
    out.Write(text);
}
void Blanks(console::Console& out, std::size_t count) {
    out.PutRepeated(' ', static_cast<int>(count));
}
void LineEnd(console::Console& out) {
    out.LineEnd();
}

// A text right-aligned with blanks in `width`, and a blank after it when
// `blankAfter`, written in one step (a longer text is written whole).
void WriteRightAligned(console::Console& out, const char* text, std::size_t length,
                       std::size_t width, bool blankAfter = false) {
    if (length >= width) {
        Write(out, {text, length});
        if (blankAfter) Write(out, " ");
        return;
    }
    char field[RIGHT_ALIGNED_MAX + 1];
    std::memcpy(field, "         ", sizeof field);
    CopySmall(field + (width - length), text, length);
    Write(out, {field, width + (blankAfter ? 1 : 0)});
}

// On a narrow screen the title keeps to the right edge, a column short of
// it as on the full line, and a path too long for both is cut there.
void WriteHeading(console::Console& out, const RunOptions& options, const SettingsBlock& settings,
                  int width) {
    const NarrowLinesCut cut(out);
    std::size_t room = PATH_TITLE_ROOM;
    if (width < LAYOUT_WIDTH) {
        const std::size_t rest = sizeof "Path = " - 1 + MarkedLength(TITLE_MARKED) + 1;
        room = static_cast<std::size_t>(width) > rest ? static_cast<std::size_t>(width) - rest : 0;
    }
    SetColor(out, settings[normalTextColor]);
    Write(out, "Path = ");
    Write(out, options.searchSpec);
    if (options.searchSpec.size() < room) Blanks(out, room - options.searchSpec.size());
    WriteMarked(out, TITLE_MARKED, settings[highText2Color], settings[highText2Color], true);
}

} // namespace

void SetEntryColor(console::Console& out, const EntryRecord& entry, std::string_view extension,
                   const SettingsBlock& settings, const ExtensionColorTable& extensionColors) {
    SetColor(out, EntryColor(entry, extension, settings, extensionColors));
}

namespace {

// Each text of an entry is built in place and written in one step per
// colour: nothing is allocated per entry. `blankAfter` adds a blank in the
// last field's colour, in the same step. Returns the colour of its name.
Attribute WriteEntry(console::Console& out, const EntryRecord& entry, const RunOptions& options,
                     const SettingsBlock& settings, const ExtensionColorTable& extensionColors,
                     bool blankAfter) {
    const EntryName name = SplitEntryName(entry.Name());
    char nameField[NAME_FIELD];
    PadInto(nameField, name.base, 8, ' ');
    nameField[8] = ' ';
    PadInto(nameField + 9, name.extension, 3, ' ');
    const Attribute nameColor = EntryColor(entry, name.extension, settings, extensionColors);
    SetColor(out, nameColor);
    Write(out, {nameField, NAME_FIELD});

    const bool sixColumns = options.columns == 6;
    // What could not be read of an entry is left blank, never guessed.
    const bool unread = (entry.attribute & dos::ATTR_UNREAD) != 0;
    if (entry.IsDirectory()) {
        SetColor(out,
                 settings[(entry.attribute & ATTR_HIDDEN) != 0 ? hiddenColor : directoryColor]);
        if (!sixColumns) Write(out, DIRECTORY_MARKER);
    } else {
        SetColor(out, settings[fileLengthColor]);
        if (!sixColumns) {
            char size[SIZE_TEXT_MAX];
            WriteRightAligned(out, size,
                              unread ? 0 : FormatSize(size, entry.size, settings.On(megabyteSizes)),
                              SIZE_FIELD);
        }
    }

    if (options.columns == 2) {
        char date[1 + DATE_TEXT_SIZE] = {' '};
        if (unread)
            std::memset(date, ' ', sizeof date);
        else
            FormatDate(date + 1, entry.dateTime);
        SetColor(out, settings[dateColor]);
        Write(out, {date, sizeof date});
        char time[1 + TIME_TEXT_SIZE] = {' '};
        if (unread)
            std::memset(time, ' ', sizeof time);
        else
            FormatTime(time + 1, entry.dateTime);
        SetColor(out, settings[timeColor]);
        Write(out, {time, sizeof time});
    }
    if (options.columns == 2 || options.columns == 3) {
        std::string_view filler = settings.AttributeFillerText();
        // A control byte from the block would move the cursor instead of filling.
        if (!filler.empty() && console::IsScreenControl(static_cast<std::uint8_t>(filler[0])))
            filler = " ";
        char attributes[4];
        SetColor(out, settings[attributeColor]);
        WriteRightAligned(out, attributes,
                          unread ? 0 : FormatAttributes(attributes, entry.attribute, filler),
                          options.columns == 2 ? ATTRIBUTE_FIELD_2 : ATTRIBUTE_FIELD_3, blankAfter);
        return nameColor;
    }
    if (blankAfter) Write(out, " ");
    return nameColor;
}

// A shown host name (see EscapeHostName): its runs of printable ASCII as
// they are, every other character in the cells it takes.
void WriteShownName(console::Console& out, std::string_view shown) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(shown.data());
    std::size_t i = 0;
    while (i < shown.size()) {
        std::size_t ascii = i;
        while (ascii < shown.size() && bytes[ascii] >= 0x20 && bytes[ascii] < 0x7F) ++ascii;
        if (ascii > i) {
            Write(out, shown.substr(i, ascii - i));
            i = ascii;
            continue;
        }
        const Utf8Decoded decoded = DecodeUtf8(bytes + i, shown.size() - i);
        out.PutCharacter(decoded.codePoint, CellWidth(decoded.codePoint));
        i += decoded.length;
    }
}

// How the long-name view lays out its rows for one listing.
struct LongNameRows {
    bool whole;        // a pipe or a file: the names whole, as text
    bool ownRow;       // a narrow screen: each name on a row under its fields
    int nameCells;     // the columns a name may take on the screen
    std::string shown; // the name being written, its room reused
};

LongNameRows LongNameRowsFor(const ListerRun& run, int width) {
    LongNameRows rows{};
    rows.whole = run.options.redirect || run.out.Mode() == console::ConsoleMode::plain;
    rows.ownRow = !rows.whole && width < LONG_NAME_ROW_MIN;
    rows.nameCells = rows.ownRow ? width : width - LONG_NAME_FIELDS;
    return rows;
}

// The host name of an entry of the long-name view: whole into a pipe or a
// file, else cut with "…" at the screen's edge.
void WriteLongNameName(console::Console& out, const EntryRecord& entry, LongNameRows& rows) {
    const std::string_view host = entry.HostName();
    // Most names are printable ASCII: written as they are, a column a byte.
    if (ShowsAsItIs(host)) {
        const auto room = static_cast<std::size_t>(std::max(rows.nameCells, 1));
        if (rows.whole || host.size() <= room) {
            Write(out, host);
        } else {
            Write(out, host.substr(0, room - 1));
            out.PutCharacter(CUT_MARK, 1);
        }
        return;
    }
    EscapeHostName(host, rows.whole ? NameTarget::text : NameTarget::cells, rows.shown);
    const std::string_view shown = rows.shown;
    if (rows.whole) {
        WriteShownName(out, shown);
        return;
    }
    const FittedName fitted = FitToCells(shown, rows.nameCells);
    WriteShownName(out, shown.substr(0, fitted.bytes));
    if (fitted.cut) out.PutCharacter(CUT_MARK, 1);
}

// The bullet in highText2Color, the figure in highText1Color, the words in
// normalTextColor.
void WriteTotal(console::Console& out, const SettingsBlock& settings, std::string_view figure,
                std::string_view words) {
    SetColor(out, settings[highText2Color]);
    Write(out, FOOTER_BULLET);
    SetColor(out, settings[highText1Color]);
    Write(out, figure);
    SetColor(out, settings[normalTextColor]);
    Write(out, words);
}

} // namespace

DosError OpenRedirectFile(const dos::HostView& view, console::Console& out) {
    const sys::Result<std::string> name = view.PathInWorkingDirectory(REDIRECT_FILE_NAME);
    if (!name.Ok()) return DosOpenError(name.error, false);
    return out.BindToFile(name.value);
}

int OutputWidth(const ListerRun& run) {
    return run.options.redirect ? LAYOUT_WIDTH : run.out.Columns();
}

int ShownColumns(const ListerRun& run) {
    if (run.options.longNames) return 1;
    return ColumnsThatFit(run.options.columns, OutputWidth(run));
}

int WriteFooter(console::Console& out, const DirectoryListing& listing,
                const SettingsBlock& settings, ByteTotal totalSize, std::int64_t diskFree) {
    const std::size_t count = listing.table.entryCount;
    const NarrowLinesCut cut(out);
    // Closer totals on a narrow screen, so that more of them fit.
    const bool narrow = out.CuttingLines();
    int lines = 0;
    if (settings.On(showTotals)) {
        SetColor(out, settings[highText2Color]);
        if (count == 0) {
            Write(out, "No Files");
            LineEnd(out);
            ++lines;
        }
        WriteTotal(out, settings, GroupThousands(static_cast<std::int64_t>(count)),
                   narrow ? " Files  " : " Files    ");
        WriteTotal(out, settings, GroupThousandsWide(totalSize),
                   narrow ? " Bytes  " : " Bytes    ");
        WriteTotal(out, settings,
                   diskFree == DISK_GIG_PLUS ? std::string("1 Gig+") : GroupThousands(diskFree),
                   " Bytes Free");
        SetColor(out, 0x07);
        LineEnd(out);
        ++lines;
    }
    if (settings.On(showVolumeLabel)) {
        SetColor(out, settings[highText2Color]);
        Write(out, FOOTER_BULLET);
        SetColor(out, settings[normalTextColor]);
        Write(out, "Label = ");
        SetColor(out, settings[highText1Color]);
        Write(out, listing.volumeLabel);
        Blanks(out, 6);
        SetColor(out, 0x07);
        LineEnd(out);
        ++lines;
    }
    return lines;
}

Outcome WriteListing(ListerRun& run, const DirectoryListing& listing, DiskFreeFunction diskFree) {
    console::Console& out = run.out;
    const RunOptions& options = run.options;
    const SettingsBlock& settings = run.settings;
    int& lineCount = run.pager.lineCount;
    if (!options.redirect && settings.On(clearScreen)) {
        out.ClearScreen();
        lineCount = 0;
    }
    // A listing after another goes on counting the same screen: where its
    // heading and rule would not fit, that screen ends first, so that the
    // last one's end is not scrolled away unseen.
    if (lineCount > 0 && lineCount + 2 > options.screenRows - 1) {
        if (settings.On(pauseEachScreen) && PausePrompt(run, true) == PromptDecision::quit)
            return out.Failed() ? Outcome::writeFailed : Outcome::quit;
        lineCount = 0;
        CapturePage(run);
    }

    // The long-name view's rows take the terminal's whole width.
    out.UseFullWidth(options.longNames);
    // The rows a long heading wraps onto count at the first page break check.
    (void)out.TakeWrappedRows();
    const int width = OutputWidth(run);
    const int shown = ShownColumns(run);
    WriteHeading(out, options, settings, width);
    ByteTotal totalSize = 0;
    const EntryTable& table = listing.table;
    // The file system the listed directory is on, not only its drive's root.
    const dos::Location& where = options.location;

    if (table.entryCount == 0) {
        lineCount += 1 + WriteFooter(out, listing, settings, totalSize, diskFree(where));
        return out.Failed() ? Outcome::writeFailed : Outcome::empty;
    }

    // The long-name view's rule is as wide as its rows: the screen's, or
    // the layouts' 80 columns where the names go whole.
    LongNameRows longNameRows = LongNameRowsFor(run, width);
    const auto ruleLine = [&](std::uint8_t joint) {
        if (!options.longNames) return RuleLine(options.columns, joint, width);
        return std::string(static_cast<std::size_t>(longNameRows.whole ? LAYOUT_WIDTH : width),
                           static_cast<char>(RULE_CHAR));
    };
    SetColor(out, settings[boxBorderColor]);
    Write(out, ruleLine(TOP_JOINT));
    LineEnd(out);
    lineCount += 2;
    int column = 1;

    const ExtensionColorTable extensionColors(settings);
    // A narrow screen's long-name rows are cut, never wrapped.
    std::optional<NarrowLinesCut> narrowRows;
    if (longNameRows.ownRow) narrowRows.emplace(out);
    // The records lie in the order the directory was read, the table in
    // listing order: the record a few entries ahead is fetched meanwhile.
    constexpr std::size_t AHEAD = 8;
    for (std::size_t i = 0; i < table.entryCount; ++i) {
        if (i + AHEAD < table.entryCount) __builtin_prefetch(table.entries[i + AHEAD]);
        const EntryRecord& entry = table[i];
        // The blank before a long name in the attributes' colour: a name's
        // background starts with the name.
        const Attribute nameColor = WriteEntry(out, entry, options, settings, extensionColors,
                                               options.longNames && !longNameRows.ownRow);
        totalSize += entry.size;
        if (options.longNames) {
            if (longNameRows.ownRow) {
                SetColor(out, settings[boxBorderColor]);
                LineEnd(out);
                ++lineCount;
                if (!PageBreakCheck(run))
                    return out.Failed() ? Outcome::writeFailed : Outcome::quit;
            }
            SetColor(out, nameColor);
            WriteLongNameName(out, entry, longNameRows);
        }
        SetColor(out, settings[boxBorderColor]);
        if (column < shown) {
            ++column;
            out.Put(COLUMN_BAR);
        } else {
            column = 1;
            LineEnd(out);
            ++lineCount;
        }
        if (!PageBreakCheck(run)) return out.Failed() ? Outcome::writeFailed : Outcome::quit;
    }

    SetColor(out, settings[boxBorderColor]);
    if (column != 1) {
        if (options.columns != 2) {
            const std::size_t entryWidth = static_cast<std::size_t>(EntryWidth(options.columns));
            for (; column < shown; ++column) {
                Blanks(out, entryWidth);
                out.Put(COLUMN_BAR);
            }
        }
        LineEnd(out);
    }
    if (lineCount > options.screenRows - 6 && settings.On(pauseEachScreen) &&
        PausePrompt(run, true) == PromptDecision::quit)
        return out.Failed() ? Outcome::writeFailed : Outcome::quit;
    narrowRows.reset();
    SetColor(out, settings[boxBorderColor]);
    Write(out, ruleLine(BOTTOM_JOINT));
    LineEnd(out);
    lineCount += 1 + WriteFooter(out, listing, settings, totalSize, diskFree(where));
    FinalCapture(run);
    return out.Failed() ? Outcome::writeFailed : Outcome::done;
}

} // namespace luma::lister
