#include "lister/drive_report.h"

#include <array>
#include <string>

#include "dos/disk.h"
#include "lister/console_output.h"
#include "lister/disk_utils.h"
#include "lister/help_screen.h"
#include "lister/paging.h"
#include "lister/text_utils.h"

namespace luma::lister {

namespace {

constexpr char HEADING[] =
    "Drive/Type             Drive Size          Bytes Used          Bytes Free";
constexpr char TOTALS_HEADING[] =
    "Totals                 Size                Used                Free";
constexpr int RULE_LENGTH = 76;
constexpr std::size_t FIELD_WIDTH = 20;
constexpr char UNKNOWN_TYPE[] = "Unknown Type  ";
constexpr int PROMPT_AFTER_LINES = 20;

void Write(std::string_view text) {
    Output().Write(text);
}
void LineEnd() {
    Output().LineEnd();
}

void Rule() {
    Output().PutRepeated(0xC4, RULE_LENGTH);
    LineEnd();
}

// A heading line in highText1Color over a rule in highText2Color; the lines
// after it in normalTextColor.
void Heading(const SettingsBlock& settings, std::string_view text) {
    SetColor(settings[highText1Color]);
    Write(text);
    LineEnd();
    SetColor(settings[highText2Color]);
    Rule();
    SetColor(settings[normalTextColor]);
}

// A figure filled with blanks to 20, at least one blank after it.
void Field(ByteTotal value) {
    const std::string text = GroupThousandsWide(value);
    Write(text);
    Output().PutRepeated(
        ' ', text.size() < FIELD_WIDTH ? static_cast<int>(FIELD_WIDTH - text.size()) : 1);
}

void DriveLead(std::uint8_t drive, std::string_view typeText) {
    Output().Put(static_cast<std::uint8_t>(drive + 64));
    Write("   ");
    Write(typeText);
}

} // namespace

std::uint8_t DriveDeviceType(std::uint8_t drive) {
    return dos::GetDeviceType(drive);
}

std::string_view DriveTypeText(std::uint8_t deviceType) {
    static constexpr std::array<std::string_view, 10> TEXTS = {
        "320/360 Floppy", "1.2 Floppy    ", "720 Floppy    ", "8\" Floppy     ", "8\" DBL Floppy ",
        "Hard Disk     ", "Tape Drive    ", "1.44 Floppy   ", "Optical Disk  ",  "2.88 Floppy   ",
    };
    return deviceType < TEXTS.size() ? TEXTS[deviceType] : std::string_view(UNKNOWN_TYPE);
}

DriveQueries HostDriveQueries() {
    return {DriveDeviceType, DiskFree, DiskSize};
}

void WriteDriveReport(const RunOptions& options, const SettingsBlock& settings,
                      const DriveQueries& drives) {
    ByteTotal totalSize = 0;
    ByteTotal totalUsed = 0;
    ByteTotal totalFree = 0;

    const auto startColor = Output().CurrentAttribute();
    WriteMarked(TITLE_MARKED, startColor, startColor, true);
    Write(MAKER_NOTICE);
    LineEnd();
    LineEnd();
    lineCount = 2;

    Heading(settings, HEADING);

    for (std::uint8_t drive = 3; drive <= 26; ++drive) {
        const std::string_view typeText = DriveTypeText(drives.deviceType(drive));
        const std::int64_t free = drives.diskFree(drive);
        if (free == DISK_NO_DRIVE) continue;
        DriveLead(drive, typeText);
        if (typeText == UNKNOWN_TYPE) {
            Write("     Not Calculated      Not Calculated      Not Calculated");
        } else {
            const std::int64_t size = free == DISK_GIG_PLUS ? 0 : drives.diskSize(drive);
            // A size too large for the answers is shown like a free figure that is.
            if (free == DISK_GIG_PLUS || size == DISK_GIG_PLUS) {
                Write("     1 Gig+              Not Calculated      Not Calculated");
            } else {
                const std::int64_t used = size - free;
                totalFree += free;
                totalSize += size;
                totalUsed += used;
                Write("     ");
                Field(size);
                Field(used);
                Write(GroupThousands(free));
            }
        }
        LineEnd();
        if (++lineCount > PROMPT_AFTER_LINES) {
            // The prompt leaves its line in 0x07; every drive line is in
            // normalTextColor.
            PausePrompt(options, settings, true);
            SetColor(settings[normalTextColor]);
        }
    }

    SetColor(settings[highText2Color]);
    Rule();
    Heading(settings, TOTALS_HEADING);
    Output().PutRepeated(' ', 23);
    Field(totalSize);
    Field(totalUsed);
    Write(GroupThousandsWide(totalFree));
    LineEnd();
}

void DriveReport(const RunOptions& options, const SettingsBlock& settings) {
    WriteDriveReport(options, settings, HostDriveQueries());
    EndRun();
}

} // namespace luma::lister
