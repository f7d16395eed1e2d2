#include "lister/listing.h"

#include <cstring>
#include <string>

#include "common/dos_error.h"
#include "console/cp437.h"
#include "console/runtime_error.h"
#include "dos/path.h"
#include "lister/console_output.h"
#include "lister/entry_format.h"
#include "lister/help_screen.h"
#include "lister/paging.h"
#include "lister/text_utils.h"

namespace luma::lister {

namespace {

constexpr char DIRECTORY_MARKER[] = " [DIR] ";
constexpr char FOOTER_BULLET[] = "\xFE ";
constexpr std::size_t SIZE_FIELD = 7;
constexpr std::size_t PATH_TITLE_ROOM = 56;
constexpr std::size_t ATTRIBUTE_FIELD_2 = 5; // two columns
constexpr std::size_t ATTRIBUTE_FIELD_3 = 6; // three columns
constexpr std::size_t NAME_FIELD = 12;       // base, blank, extension
constexpr std::size_t RIGHT_ALIGNED_MAX = 8; // room for the widest field
static_assert(SIZE_FIELD <= RIGHT_ALIGNED_MAX && ATTRIBUTE_FIELD_3 <= RIGHT_ALIGNED_MAX);

void Write(std::string_view text) {
    Output().Write(text);
}
void Blanks(std::size_t count) {
    Output().PutRepeated(' ', static_cast<int>(count));
}
void LineEnd() {
    Output().LineEnd();
}

// A text right-aligned with blanks in `width`, written in one step (a longer
// text is written whole).
void WriteRightAligned(const char* text, std::size_t length, std::size_t width) {
    if (length >= width) {
        Write({text, length});
        return;
    }
    char field[RIGHT_ALIGNED_MAX];
    std::memcpy(field, "        ", RIGHT_ALIGNED_MAX);
    CopySmall(field + (width - length), text, length);
    Write({field, width});
}

void WriteHeading(const RunOptions& options, const SettingsBlock& settings) {
    SetColor(settings[normalTextColor]);
    Write("Path = ");
    Write(options.searchSpec);
    if (options.searchSpec.size() < PATH_TITLE_ROOM)
        Blanks(PATH_TITLE_ROOM - options.searchSpec.size());
    WriteMarked(TITLE_MARKED, settings[highText2Color], settings[highText2Color], true);
}

} // namespace

void SetEntryColor(const EntryRecord& entry, std::string_view extension,
                   const SettingsBlock& settings, const ExtensionColorTable& extensionColors) {
    SetColor(EntryColor(entry, extension, settings, extensionColors));
}

namespace {

// Each text of an entry is built in place and written in one step per
// colour: nothing is allocated per entry.
void WriteEntry(const EntryRecord& entry, const RunOptions& options, const SettingsBlock& settings,
                const ExtensionColorTable& extensionColors) {
    const EntryName name = SplitEntryName(entry.Name());
    char nameField[NAME_FIELD];
    PadInto(nameField, name.base, 8, ' ');
    nameField[8] = ' ';
    PadInto(nameField + 9, name.extension, 3, ' ');
    SetEntryColor(entry, name.extension, settings, extensionColors);
    Write({nameField, NAME_FIELD});

    const bool sixColumns = options.columns == 6;
    if (entry.IsDirectory()) {
        SetColor(settings[(entry.attribute & ATTR_HIDDEN) != 0 ? hiddenColor : directoryColor]);
        if (!sixColumns) Write(DIRECTORY_MARKER);
    } else {
        SetColor(settings[fileLengthColor]);
        if (!sixColumns) {
            char size[SIZE_TEXT_MAX];
            WriteRightAligned(size, FormatSize(size, entry.size, settings.On(megabyteSizes)),
                              SIZE_FIELD);
        }
    }

    if (options.columns == 2) {
        char date[1 + DATE_TEXT_SIZE] = {' '};
        FormatDate(date + 1, entry.dateTime);
        SetColor(settings[dateColor]);
        Write({date, sizeof date});
        char time[1 + TIME_TEXT_SIZE] = {' '};
        FormatTime(time + 1, entry.dateTime);
        SetColor(settings[timeColor]);
        Write({time, sizeof time});
    }
    if (options.columns == 2 || options.columns == 3) {
        std::string_view filler = settings.AttributeFillerText();
        // A control byte from the block would move the cursor instead of filling.
        if (!filler.empty() && console::IsScreenControl(static_cast<std::uint8_t>(filler[0])))
            filler = " ";
        char attributes[4];
        SetColor(settings[attributeColor]);
        WriteRightAligned(attributes, FormatAttributes(attributes, entry.attribute, filler),
                          options.columns == 2 ? ATTRIBUTE_FIELD_2 : ATTRIBUTE_FIELD_3);
    }
}

// The bullet in highText2Color, the figure in highText1Color, the words in
// normalTextColor.
void WriteTotal(const SettingsBlock& settings, std::string_view figure, std::string_view words) {
    SetColor(settings[highText2Color]);
    Write(FOOTER_BULLET);
    SetColor(settings[highText1Color]);
    Write(figure);
    SetColor(settings[normalTextColor]);
    Write(words);
}

} // namespace

int OpenRedirectFile() {
    const sys::Result<std::string> name = dos::NameInWorkingDirectory(REDIRECT_FILE_NAME);
    if (!name.Ok()) return DosOpenError(name.error, false);
    return Output().BindToFile(name.value);
}

void WriteFooter(const DirectoryListing& listing, const SettingsBlock& settings,
                 ByteTotal totalSize, std::int64_t diskFree) {
    const std::size_t count = listing.table.entryCount;
    if (settings.On(showTotals)) {
        SetColor(settings[highText2Color]);
        if (count == 0) {
            Write("No Files");
            LineEnd();
        }
        WriteTotal(settings, GroupThousands(static_cast<std::int64_t>(count)), " Files    ");
        WriteTotal(settings, GroupThousandsWide(totalSize), " Bytes    ");
        WriteTotal(settings,
                   diskFree == DISK_GIG_PLUS ? std::string("1 Gig+") : GroupThousands(diskFree),
                   " Bytes Free");
        SetColor(0x07);
        LineEnd();
    }
    if (settings.On(showVolumeLabel)) {
        SetColor(settings[highText2Color]);
        Write(FOOTER_BULLET);
        SetColor(settings[normalTextColor]);
        Write("Label = ");
        SetColor(settings[highText1Color]);
        Write(listing.volumeLabel);
        Blanks(6);
        SetColor(0x07);
        LineEnd();
    }
}

bool WriteListing(const DirectoryListing& listing, const RunOptions& options,
                  SettingsBlock& settings, DiskFreeFunction diskFree) {
    if (options.redirect) {
        if (const int error = OpenRedirectFile(); error != 0) Output().RuntimeError(error);
    } else if (settings.On(clearScreen)) {
        Output().ClearScreen();
    }

    WriteHeading(options, settings);
    ByteTotal totalSize = 0;
    const EntryTable& table = listing.table;
    // The drive whose letter starts searchSpec: A is 1.
    const auto drive = static_cast<std::uint8_t>(
        options.searchSpec.empty() ? 0 : static_cast<unsigned char>(options.searchSpec[0]) - 64);

    if (table.entryCount == 0) {
        WriteFooter(listing, settings, totalSize, diskFree(drive));
        return false;
    }

    SetColor(settings[boxBorderColor]);
    Write(RuleLine(options.columns, TOP_JOINT));
    LineEnd();
    lineCount = 2;
    int column = 1;

    const ExtensionColorTable extensionColors(settings);
    for (std::size_t i = 0; i < table.entryCount; ++i) {
        const EntryRecord& entry = table[i];
        WriteEntry(entry, options, settings, extensionColors);
        totalSize += entry.size;
        SetColor(settings[boxBorderColor]);
        if (column < options.columns) {
            ++column;
            Output().Put(COLUMN_BAR);
        } else {
            column = 1;
            LineEnd();
            ++lineCount;
        }
        PageBreakCheck(options, settings);
    }

    SetColor(settings[boxBorderColor]);
    if (column != 1) {
        if (options.columns != 2) {
            const std::size_t width = static_cast<std::size_t>(EntryWidth(options.columns));
            for (; column < options.columns; ++column) {
                Blanks(width);
                Output().Put(COLUMN_BAR);
            }
        }
        LineEnd();
    }
    if (lineCount > options.screenRows - 6 && settings.On(pauseEachScreen))
        PausePrompt(options, settings, true);
    SetColor(settings[boxBorderColor]);
    Write(RuleLine(options.columns, BOTTOM_JOINT));
    LineEnd();
    WriteFooter(listing, settings, totalSize, diskFree(drive));
    FinalCapture();
    return true;
}

} // namespace luma::lister
