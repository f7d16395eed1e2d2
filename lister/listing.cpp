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
// The long-name view: the two-column fields and a blank before the name,
// which goes on a row of its own on a screen narrower than this.
constexpr int LONG_NAME_FIELDS = 40;
constexpr int LONG_NAME_ROW_MIN = 60;
constexpr char32_t CUT_MARK = U'\u2026';
constexpr std::size_t RIGHT_ALIGNED_MAX = 8; // the widest right-aligned field
// WriteRightAligned builds its field in a buffer of RIGHT_ALIGNED_MAX bytes. A wider field would
// run past it, so the build stops here first.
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

// The texts of one row's entry (and a long name), each in its colour,
// built in place one after another and written in one call: nothing is
// allocated per entry.
class EntryRow {
  public:
    // Room for the next n bytes of text, which go in `color`.
    char* Room(Attribute color, std::size_t n) {
        runs_[runCount_++] = {color, n};
        char* at = bytes_ + used_;
        used_ += n;
        return at;
    }
    void Add(Attribute color, std::string_view text) {
        CopySmall(Room(color, text.size()), text.data(), text.size());
    }
    Attribute LastColor() const { return runs_[runCount_ - 1].attribute; }
    // A text right-aligned with blanks in `width` (a longer one whole), and
    // a blank after it when `blankAfter`.
    void AddRightAligned(Attribute color, std::string_view text, std::size_t width,
                         bool blankAfter = false) {
        const std::size_t length = text.size();
        const std::size_t blanks = length < width ? width - length : 0;
        char* field = Room(color, blanks + length + (blankAfter ? 1 : 0));
        // The blanks in one store of the widest field's: what goes past
        // this one is written over, or is no part of the row.
        std::memcpy(field, "        ", RIGHT_ALIGNED_MAX);
        CopySmall(field + blanks, text.data(), length);
        if (blankAfter) field[blanks + length] = ' ';
    }
    // Room for a host name after the fields.
    std::size_t NameRoom() const { return sizeof bytes_ - used_; }
    // Writes the texts, and starts the next row's.
    void WriteTo(console::Console& out) {
        out.WriteColored({bytes_, used_}, {runs_, runCount_});
        runCount_ = 0;
        used_ = 0;
    }

  private:
    // The name, the widest size text and a blank, the date, the time, the
    // attribute letters and a blank, and a host name.
    static constexpr std::size_t FIELD_BYTES = NAME_FIELD + SIZE_TEXT_MAX + 1 + 1 + DATE_TEXT_SIZE +
                                               1 + TIME_TEXT_SIZE + ATTRIBUTE_FIELD_3 + 1;
    char bytes_[FIELD_BYTES + RIGHT_ALIGNED_MAX + 256];
    console::ColorRun runs_[6];
    std::size_t used_ = 0;
    std::size_t runCount_ = 0;
};

// What every entry of a listing is written with.
struct EntryStyle {
    const RunOptions& options;
    const SettingsBlock& settings;
    ExtensionColorTable extensionColors;
    AttributeLetters attributeLetters;
};

EntryStyle StyleFor(const RunOptions& options, const SettingsBlock& settings) {
    std::string_view filler = settings.AttributeFillerText();
    // A control byte from the block would move the cursor instead of filling.
    if (!filler.empty() && console::IsScreenControl(static_cast<std::uint8_t>(filler[0])))
        filler = " ";
    return {options, settings, ExtensionColorTable(settings), AttributeLetters(filler)};
}

// The texts of an entry into the row. `blankAfter` adds a blank in the
// last field's colour. Returns the colour of its name.
Attribute AddEntry(EntryRow& row, const EntryRecord& entry, const EntryStyle& style,
                   bool blankAfter) {
    const RunOptions& options = style.options;
    const SettingsBlock& settings = style.settings;
    const EntryName name = SplitEntryName(entry.Name());
    const Attribute nameColor = EntryColor(entry, name.extension, settings, style.extensionColors);
    char* nameField = row.Room(nameColor, NAME_FIELD);
    PadInto(nameField, name.base, 8, ' ');
    nameField[8] = ' ';
    PadInto(nameField + 9, name.extension, 3, ' ');

    const bool sixColumns = options.columns == 6;
    // What could not be read of an entry is left blank, never guessed.
    const bool unread = (entry.attribute & dos::ATTR_UNREAD) != 0;
    if (entry.IsDirectory()) {
        row.Add(settings[(entry.attribute & ATTR_HIDDEN) != 0 ? hiddenColor : directoryColor],
                sixColumns ? std::string_view() : DIRECTORY_MARKER);
    } else if (sixColumns) {
        row.Room(settings[fileLengthColor], 0);
    } else {
        char size[SIZE_TEXT_MAX];
        row.AddRightAligned(
            settings[fileLengthColor],
            {size, unread ? 0 : FormatSize(size, entry.size, settings.On(megabyteSizes))},
            SIZE_FIELD);
    }

    if (options.columns == 2) {
        // A blank, then the date or the time (blanks where unread).
        const auto stamp = [&](Attribute color, std::size_t size, auto format) {
            char* text = row.Room(color, 1 + size);
            text[0] = ' ';
            if (unread)
                std::memset(text + 1, ' ', size);
            else
                format(text + 1, entry.dateTime);
        };
        stamp(settings[dateColor], DATE_TEXT_SIZE, FormatDate);
        stamp(settings[timeColor], TIME_TEXT_SIZE, FormatTime);
    }
    if (options.columns == 2 || options.columns == 3) {
        row.AddRightAligned(
            settings[attributeColor],
            unread ? std::string_view() : style.attributeLetters.Of(entry.attribute),
            options.columns == 2 ? ATTRIBUTE_FIELD_2 : ATTRIBUTE_FIELD_3, blankAfter);
        return nameColor;
    }
    if (blankAfter) row.Add(row.LastColor(), " ");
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

// The host name of an entry of the long-name view, in its colour, after
// what the row holds: whole into a pipe or a file, else cut with "…" at the
// screen's edge. The row is written.
void WriteLongNameName(console::Console& out, EntryRow& row, const EntryRecord& entry,
                       Attribute color, LongNameRows& rows) {
    const std::string_view host = entry.HostName();
    // Most names are printable ASCII: written as they are, a column a byte,
    // with the row.
    if (ShowsAsItIs(host)) {
        const auto room = static_cast<std::size_t>(std::max(rows.nameCells, 1));
        const bool whole = rows.whole || host.size() <= room;
        const std::string_view shown = whole ? host : host.substr(0, room - 1);
        if (shown.size() <= row.NameRoom()) {
            row.Add(color, shown);
            row.WriteTo(out);
        } else {
            row.WriteTo(out);
            SetColor(out, color);
            Write(out, shown);
        }
        if (!whole) out.PutCharacter(CUT_MARK, 1);
        return;
    }
    row.WriteTo(out);
    SetColor(out, color);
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

    const EntryStyle style = StyleFor(options, settings);
    EntryRow row;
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
        const Attribute nameColor =
            AddEntry(row, entry, style, options.longNames && !longNameRows.ownRow);
        totalSize += entry.size;
        if (options.longNames) {
            if (longNameRows.ownRow) {
                row.WriteTo(out);
                SetColor(out, settings[boxBorderColor]);
                LineEnd(out);
                ++lineCount;
                if (!PageBreakCheck(run))
                    return out.Failed() ? Outcome::writeFailed : Outcome::quit;
            }
            WriteLongNameName(out, row, entry, nameColor, longNameRows);
        } else {
            row.WriteTo(out);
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
