/*
 * Prints a line for each drive from C to Z that exists, then the sums of the sizes, used and free
 * bytes. WriteDriveReport gets its figures through DriveQueries alone, which HostDriveQueries ties
 * to the drives of the host. For each number it asks the type, then the free space, and the size
 * only when the type is known and the free figure is a real byte count. Lines are counted in the
 * run's pager, and a prompt can end the report before the totals.
 */
#include "lister/drive_report.h"

#include <array>
#include <string>

#include "dos/disk.h"
#include "lister/console_output.h"
#include "lister/disk_figures.h"
#include "lister/help_screen.h"
#include "lister/number_text.h"
#include "lister/paging.h"
#include "lister/run.h"

namespace luma::lister {

using enum DefaultsByte;

namespace {

constexpr char HEADING[] =
    "Drive/Type             Drive Size          Bytes Used          Bytes Free";
constexpr char TOTALS_HEADING[] =
    "Totals                 Size                Used                Free";
constexpr int RULE_LENGTH = 76;
// The size and used columns of both headings are this wide; a change here must be made in the
// heading texts too.
constexpr std::size_t FIELD_WIDTH = 20;
constexpr char UNKNOWN_TYPE[] = "Unknown Type  ";
constexpr int PROMPT_AFTER_LINES = 20;

void Write(console::Console& out, std::string_view text) {
    out.Write(text);
}
void LineEnd(console::Console& out) {
    out.LineEnd();
}

void Rule(console::Console& out) {
    out.PutRepeated(0xC4, RULE_LENGTH);
    LineEnd(out);
}

// A heading line in highText1Color over a rule in highText2Color; the lines
// after it in normalTextColor.
void Heading(console::Console& out, const SettingsBlock& settings, std::string_view text) {
    SetColor(out, settings[highText1Color]);
    Write(out, text);
    LineEnd(out);
    SetColor(out, settings[highText2Color]);
    Rule(out);
    SetColor(out, settings[normalTextColor]);
}

// A figure filled with blanks to 20, at least one blank after it.
void Field(console::Console& out, ByteTotal value) {
    const std::string text = GroupThousandsWide(value);
    Write(out, text);
    // A figure of 20 characters or more still gets one blank, so it pushes the next column right
    // instead of running into it.
    out.PutRepeated(' ',
                    text.size() < FIELD_WIDTH ? static_cast<int>(FIELD_WIDTH - text.size()) : 1);
}

void DriveLead(console::Console& out, std::uint8_t drive, std::string_view typeText) {
    // Drive 3 gives 67, the letter C. The lead is 18 characters: the letter, three blanks and a
    // 14-character type.
    out.Put(static_cast<std::uint8_t>(drive + 64));
    Write(out, "   ");
    Write(out, typeText);
}

} // namespace

std::uint8_t DriveDeviceType(const dos::HostDrives& drives, std::uint8_t drive) {
    return dos::DeviceTypeOf(drives, drives.OfNumber(drive));
}

std::string_view DriveTypeText(std::uint8_t deviceType) {
    static constexpr std::array<std::string_view, 10> TEXTS = {
        "320/360 Floppy", "1.2 Floppy    ", "720 Floppy    ", "8\" Floppy     ", "8\" DBL Floppy ",
        "Hard Disk     ", "Tape Drive    ", "1.44 Floppy   ", "Optical Disk  ",  "2.88 Floppy   ",
    };
    // The device type is the index into the table, so the order of the texts matters; 0xFF, a
    // failed request, falls to the unknown text.
    return deviceType < TEXTS.size() ? TEXTS[deviceType] : std::string_view(UNKNOWN_TYPE);
}

DriveQueries HostDriveQueries(const dos::HostDrives& drives) {
    // The lambdas hold a reference, not a copy, and look the drive up by its number at each call.
    return {[&drives](std::uint8_t drive) { return DriveDeviceType(drives, drive); },
            [&drives](std::uint8_t drive) { return DriveFree(drives.OfNumber(drive)); },
            [&drives](std::uint8_t drive) { return DriveSize(drives.OfNumber(drive)); }};
}

Outcome WriteDriveReport(ListerRun& run, const DriveQueries& drives) {
    console::Console& out = run.out;
    const SettingsBlock& settings = run.settings;
    int& lineCount = run.pager.lineCount;
    // Named so that it lives to the end of the function: the early return at a prompt also puts
    // the line cutting back as it was.
    const NarrowLinesCut cut(out);
    ByteTotal totalSize = 0;
    ByteTotal totalUsed = 0;
    ByteTotal totalFree = 0;

    const auto startColor = out.CurrentAttribute();
    // The same colour for both parts: the tildes are dropped and nothing stands out.
    WriteMarked(out, TITLE_MARKED, startColor, startColor, true);
    Write(out, MAKER_NOTICE);
    LineEnd(out);
    LineEnd(out);
    // Counting starts at 2, so the 19th drive line brings the count to 21 and raises the first
    // prompt.
    lineCount = 2;

    Heading(out, settings, HEADING);

    for (std::uint8_t drive = 3; drive <= 26; ++drive) {
        const std::string_view typeText = DriveTypeText(drives.deviceType(drive));
        const std::int64_t free = drives.diskFree(drive);
        if (free == DISK_NO_DRIVE) continue;
        DriveLead(out, drive, typeText);
        if (typeText == UNKNOWN_TYPE) {
            Write(out, "     Not Calculated      Not Calculated      Not Calculated");
        } else {
            // The size is not asked when the free figure is already the mark; the 0 is never
            // shown.
            const std::int64_t size = free == DISK_GIG_PLUS ? 0 : drives.diskSize(drive);
            // A size too large for the answers is shown like a free figure that is.
            if (free == DISK_GIG_PLUS || size == DISK_GIG_PLUS) {
                Write(out, "     1 Gig+              Not Calculated      Not Calculated");
            } else {
                const std::int64_t used = size - free;
                // Only drives with real figures reach the sums; those shown as "Not Calculated" or
                // "1 Gig+" add nothing.
                totalFree += free;
                totalSize += size;
                totalUsed += used;
                Write(out, "     ");
                Field(out, size);
                Field(out, used);
                Write(out, GroupThousands(free));
            }
        }
        LineEnd(out);
        if (++lineCount > PROMPT_AFTER_LINES) {
            // A failed output takes precedence over the user's quit in the result.
            if (PausePrompt(run, true) == PromptDecision::quit)
                return out.Failed() ? Outcome::writeFailed : Outcome::quit;
            // The prompt leaves its line in 0x07; every drive line is in
            // normalTextColor.
            SetColor(out, settings[normalTextColor]);
        }
    }

    SetColor(out, settings[highText2Color]);
    Rule(out);
    Heading(out, settings, TOTALS_HEADING);
    // 23 blanks match the 18 of a drive's lead and the 5 before its size, so the totals stand
    // under their headings.
    out.PutRepeated(' ', 23);
    Field(out, totalSize);
    Field(out, totalUsed);
    Write(out, GroupThousandsWide(totalFree));
    LineEnd(out);
    return out.Failed() ? Outcome::writeFailed : Outcome::done;
}

} // namespace luma::lister
