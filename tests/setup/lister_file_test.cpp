// Opening, testing and saving the lister file, byte for byte on real files.
#include "common/settings_block.h"
#include "setup/lister_file.h"
#include "setup/options_record.h"
#include "setup_fixture.h"

#include "common/system.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace luma;
using enum luma::DefaultsByte;
using namespace luma::setup;
using luma::setup::testing::ListerImage;
using luma::setup::testing::MakeReadOnly;
using luma::setup::testing::MakeWritable;
using luma::setup::testing::OddBlock;
using luma::setup::testing::ReadFile;
using luma::setup::testing::WriteFile;

namespace {

// Holds a test's path and clears up after it; the file itself is made by the test. The destructor
// also removes the .keep and .new names beside it, which some tests use for a hard link and for a
// second file. Removing a name that is not there merely fails, so the results are not looked at.
struct TempFile {
    std::string path;
    explicit TempFile(const char* name) : path(luma::setup::testing::TempPath(name)) {}
    ~TempFile() {
        MakeWritable(path);
        std::remove(path.c_str());
        std::remove((path + ".keep").c_str());
        std::remove((path + ".new").c_str());
    }
};

// A plain DOS program of `size` bytes: "MZ", its header pointing at offset
// `newHeader`, and what stands there.
std::vector<std::uint8_t> DosImage(std::uint32_t newHeader, const std::string& atNewHeader,
                                   std::size_t size = 20000) {
    // The image needs at least 0x40 bytes, as the pointer is stored in 0x3C to 0x3F whatever the
    // size.
    std::vector<std::uint8_t> bytes(size, 0x90);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Low byte first: 0x4000 is stored as 00 40 00 00.
    for (int i = 0; i < 4; ++i) bytes[0x3C + i] = static_cast<std::uint8_t>(newHeader >> (8 * i));
    for (std::size_t i = 0; i < atNewHeader.size() && newHeader + i < size; ++i)
        bytes[newHeader + i] = static_cast<std::uint8_t>(atNewHeader[i]);
    return bytes;
}

// The length is given because a string made from the literal alone would end at its first zero
// byte, after PE.
const std::string PE_HEADER("PE\0\0", 4);

// The shipped block with every byte changed.
SettingsBlock EveryByteChanged() {
    // XOR with a value other than zero changes a byte whatever it held, so a write that reaches
    // any byte of the block shows up in a comparison with the shipped file.
    SettingsBlock block = ShippedSettings();
    for (auto& b : block.extensions) b = static_cast<std::uint8_t>(b ^ 0x55);
    for (auto& b : block.extensionColors) b = static_cast<std::uint8_t>(b ^ 0xFF);
    for (auto& b : block.defaults) b = static_cast<std::uint8_t>(b ^ 0xFF);
    return block;
}

// The file's block as it would read it.
SettingsBlock BlockIn(const std::vector<std::uint8_t>& bytes) {
    return SettingsBlock::FromBytes(bytes.data() + SETTINGS_OFFSET);
}

} // namespace

TEST(ListerKind, Classification) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ListerKind kind;
    };
    std::vector<std::uint8_t> peWithSignature = DosImage(0x80, PE_HEADER);
    // A PE image that also carries the signature: the expected kind is lister, so the signature
    // decides before the new header does.
    std::copy(SETTINGS_SIGNATURE.begin(), SETTINGS_SIGNATURE.end(),
              peWithSignature.begin() + SIGNATURE_OFFSET);
    const Case cases[] = {
        {"lister", ListerImage(ShippedSettings()), ListerKind::lister},
        {"lister cut short", ListerImage(ShippedSettings(), SETTINGS_END - 1),
         ListerKind::tooShort},
        {"plain DOS program", DosImage(0x40, "\x01\x02"), ListerKind::dosProgram},
        {"DOS program pointing past its end", DosImage(0x7FFFFFF0, ""), ListerKind::dosProgram},
        {"DOS program, header pointer 0", DosImage(0, ""), ListerKind::dosProgram},
        {"Windows program (PE)", DosImage(0x80, PE_HEADER), ListerKind::foreign},
        {"16-bit Windows program (NE)", DosImage(0x80, "NE"), ListerKind::foreign},
        {"OS/2 program (LX)", DosImage(0x4000, "LX"), ListerKind::foreign},
        {"VxD (LE)", DosImage(0x100, "LE"), ListerKind::foreign},
        {"PE as the signature file says", peWithSignature, ListerKind::lister},
        {"DOS program cut short", DosImage(0x40, "", SETTINGS_END - 1), ListerKind::tooShort},
        {"text", std::vector<std::uint8_t>(20000, 'x'), ListerKind::foreign},
    };
    for (const Case& c : cases) {
        // ClassifyListerFile judges by the size and three short pieces of the file, so the head is
        // filled by hand here and no file is needed.
        ListerHead head;
        const std::size_t n = c.bytes.size();
        std::copy_n(c.bytes.begin(), std::min(n, head.dosHeader.size()), head.dosHeader.begin());
        // The signature is filled in only when the whole block fits. At SETTINGS_END - 1 bytes it
        // is left out, and a lister cut short is then tooShort just like a cut DOS program.
        if (n >= SETTINGS_END)
            std::copy_n(c.bytes.begin() + SIGNATURE_OFFSET, SIGNATURE_SIZE, head.signature.begin());
        const std::uint64_t at = NewHeaderOffset(head);
        // A pointer past the end, 0x7FFFFFF0 in 20000 bytes, copies nothing, and the image counts
        // as a plain DOS program.
        if (at + 4 <= n)
            std::copy_n(c.bytes.begin() + static_cast<long>(at), 4, head.newHeader.begin());
        EXPECT_EQ(ClassifyListerFile(n, head), c.kind) << c.what;
    }
}

TEST(ListerFile, OpensOnlyListersAndPlainDosPrograms) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        OpenStatus status;
    };
    std::vector<std::uint8_t> plainDos = DosImage(0x40, "");
    // SETTINGS_END is the smallest size that opens, and one byte less is refused. The plain DOS
    // program has no signature and opens all the same.
    const Case cases[] = {
        {"dos", plainDos, OpenStatus::opened},
        {"lister_exact", ListerImage(ShippedSettings(), SETTINGS_END), OpenStatus::opened},
        {"pe", DosImage(0x80, PE_HEADER, 40000), OpenStatus::notALister},
        {"ne", DosImage(0x80, "NE"), OpenStatus::notALister},
        {"lister_short", ListerImage(ShippedSettings(), SETTINGS_END - 1), OpenStatus::notALister},
        {"foreign", std::vector<std::uint8_t>(30000, 'A'), OpenStatus::notALister},
        {"empty", {}, OpenStatus::notALister},
        {"tiny", {'M', 'Z'}, OpenStatus::notALister},
    };
    for (const Case& c : cases) {
        TempFile f(c.name);
        WriteFile(f.path, c.bytes);
        ListerFile file;
        EXPECT_EQ(file.Open(f.path), c.status) << c.name;
        SettingsBlock block = ShippedSettings();
        block.extensionColors[0] = 0x99;
        // The save is tried after a refused open as well: it has to report notOpen and leave the
        // file as it was.
        const SaveStatus saved = SaveSettings(file, block);
        if (c.status == OpenStatus::opened) {
            EXPECT_EQ(saved, SaveStatus::saved) << c.name;
            EXPECT_EQ(BlockIn(ReadFile(f.path)), block) << c.name;
        } else {
            EXPECT_EQ(saved, SaveStatus::notOpen) << c.name;
            EXPECT_EQ(ReadFile(f.path), c.bytes) << c.name << " was written";
        }
    }
}

TEST(ListerFile, MissingFileDirectoryAndFifoAreRefusedWithoutWaiting) {
    ListerFile file;
    EXPECT_EQ(file.Open(luma::setup::testing::TempPath("no_such_file")), OpenStatus::cannotOpen);
    EXPECT_EQ(file.Open(::testing::TempDir()), OpenStatus::notALister);
    TempFile fifo("fifo");
    ASSERT_EQ(::mkfifo(fifo.path.c_str(), 0644), 0);
    // A FIFO nobody writes to: an open that waited would hang here.
    EXPECT_EQ(file.Open(fifo.path), OpenStatus::notALister);
    // A device is not even opened.
    EXPECT_EQ(file.Open("/dev/null"), OpenStatus::notALister);
    // After nothing but refusals the object holds no path, so a later save has no file to go to.
    EXPECT_TRUE(file.Path().empty());
}

TEST(ListerFile, ALinkIsFollowedAtTheStartOnly) {
    TempFile target("target"), link("link");
    WriteFile(target.path, ListerImage(ShippedSettings()));
    ASSERT_EQ(::symlink(target.path.c_str(), link.path.c_str()), 0);
    ListerFile file;
    ASSERT_EQ(file.Open(link.path), OpenStatus::opened);
    // The expected path is resolved too, since the temporary folder may itself lie behind a link.
    // realpath allocates the result, which has to be freed.
    char* real = ::realpath(target.path.c_str(), nullptr);
    EXPECT_EQ(file.Path(), real);
    std::free(real);
    SettingsBlock block = ShippedSettings();
    block.extensionColors[3] = 0x42;
    EXPECT_EQ(file.Write(block), SaveStatus::saved);
    // The bytes are read back under the target's own name to show that the write went there and
    // did not replace the link with a file.
    EXPECT_EQ(BlockIn(ReadFile(target.path)), block);
}

// Each change made to the file between the start and a save: the save gives
// its error box and writes nothing, neither into what now stands at the
// path nor into the file that was opened.
TEST(ListerFile, SaveChecksTheFileIsStillTheOneOpened) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> change; // false: cannot be done here
        SaveStatus status;
    };
    // A valid lister with other contents and another size: a save that only looked for a lister at
    // the path would accept it, and a write into it would show.
    const std::vector<std::uint8_t> other = ListerImage(OddBlock(), 25000);
    const Case cases[] = {
        {"truncated",
         [](const std::string& p) { return ::truncate(p.c_str(), SETTINGS_END - 1) == 0; },
         SaveStatus::changed},
        {"overwritten with text",
         [](const std::string& p) {
             WriteFile(p, std::vector<std::uint8_t>(20000, 'x'));
             return true;
         },
         SaveStatus::changed},
        {"replaced by another lister",
         [&](const std::string& p) {
             WriteFile(p + ".new", other);
             // rename puts a different file under the old name in one step; the one that was
             // opened lives on under .keep.
             return ::rename((p + ".new").c_str(), p.c_str()) == 0;
         },
         SaveStatus::replaced},
        {"deleted", [](const std::string& p) { return ::unlink(p.c_str()) == 0; },
         SaveStatus::gone},
        {"made a FIFO",
         [](const std::string& p) {
             return ::unlink(p.c_str()) == 0 && ::mkfifo(p.c_str(), 0644) == 0;
         },
         SaveStatus::replaced},
        {"made a link to a lister",
         [&](const std::string& p) {
             WriteFile(p + ".new", other);
             // The link leads to a good lister, but links are followed only in Open; here it
             // counts as a replacement.
             return ::unlink(p.c_str()) == 0 && ::symlink((p + ".new").c_str(), p.c_str()) == 0;
         },
         SaveStatus::replaced},
        {"made read-only", [](const std::string& p) { return MakeReadOnly(p); },
         SaveStatus::readOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile f("check");
        WriteFile(f.path, ListerImage(ShippedSettings()));
        // A second name for the file opened: what it holds must not change either.
        ASSERT_EQ(::link(f.path.c_str(), (f.path + ".keep").c_str()), 0);
        ListerFile file;
        ASSERT_EQ(file.Open(f.path), OpenStatus::opened);
        if (!c.change(f.path)) {
            std::printf("skipped: %s cannot be done here\n", c.name);
            continue;
        }
        // Read after the change, not before: truncating the path also changes .keep, because both
        // names are one file. Only what the save does is to be compared.
        const std::vector<std::uint8_t> kept = ReadFile(f.path + ".keep");
        struct stat st {};
        // lstat does not follow a link, so the link case is not regular and is checked through
        // .new instead. It also keeps ReadFile away from the FIFO, where it would wait for a
        // writer.
        const bool regular = ::lstat(f.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        const std::vector<std::uint8_t> now =
            regular ? ReadFile(f.path) : std::vector<std::uint8_t>{};
        SettingsBlock block = ShippedSettings();
        block.extensionColors[0] = 0x99;
        EXPECT_EQ(SaveSettings(file, block), c.status);
        EXPECT_NE(SaveMessage(c.status), SaveMessage(SaveStatus::saved));
        if (regular) {
            EXPECT_EQ(ReadFile(f.path), now) << "the file now at the path was written";
        }
        if (c.name == std::string("made a link to a lister")) {
            EXPECT_EQ(ReadFile(f.path + ".new"), other);
        }
        EXPECT_EQ(ReadFile(f.path + ".keep"), kept) << "the file opened was written";
        MakeWritable(f.path);
    }
}

TEST(ListerFile, AFailedSaveIsFollowedByAGoodOne) {
    TempFile f("again");
    const std::vector<std::uint8_t> before = ListerImage(ShippedSettings());
    WriteFile(f.path, before);
    ListerFile file;
    ASSERT_EQ(file.Open(f.path), OpenStatus::opened);
    SettingsBlock block = ShippedSettings();
    block.SetExtensionText(12, "LOG");
    {
        // The disk is full: nothing written, and nothing said to be saved.
        sys::FaultScope full({{.call = sys::Call::pwrite, .error = ENOSPC}});
        EXPECT_EQ(file.Write(block), SaveStatus::writeFailed);
    }
    EXPECT_EQ(ReadFile(f.path), before);
    // The failed write has left the ListerFile usable: the same object and block now go through
    // without a new Open.
    EXPECT_EQ(file.Write(block), SaveStatus::saved);
    std::vector<std::uint8_t> expected = before;
    const auto bytes = block.Bytes();
    std::copy(bytes.begin(), bytes.end(), expected.begin() + SETTINGS_OFFSET);
    EXPECT_EQ(ReadFile(f.path), expected);
}

TEST(ListerFile, AWriteThatStopsPartWayIsRolledBack) {
    struct Case {
        const char* what;
        // Used up in order by matching calls. A limit of 50 makes the first pwrite a short one,
        // the next fails with ENOSPC, and after that the calls work again, so the 50 bytes can be
        // put back. With times = 100 the calls that put them back fail too, which gives damaged.
        std::vector<sys::Fault> faults;
        SaveStatus status;
        bool unchanged;
    } cases[] = {
        {"ENOSPC after 50 bytes",
         {{.call = sys::Call::pwrite, .limit = 50}, {.call = sys::Call::pwrite, .error = ENOSPC}},
         SaveStatus::writeFailed,
         true},
        {"fsync fails after the write",
         {{.call = sys::Call::fsync, .error = EIO}},
         SaveStatus::writeFailed,
         true},
        {"the old bytes cannot go back either",
         {{.call = sys::Call::pwrite, .limit = 50},
          {.call = sys::Call::pwrite, .error = ENOSPC, .times = 100}},
         SaveStatus::damaged,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile f("partial");
        const std::vector<std::uint8_t> before = ListerImage(ShippedSettings());
        WriteFile(f.path, before);
        ListerFile file;
        ASSERT_EQ(file.Open(f.path), OpenStatus::opened);
        sys::ClearFaults();
        for (const sys::Fault& fault : c.faults) sys::AddFault(fault);
        EXPECT_EQ(file.Write(EveryByteChanged()), c.status);
        sys::ClearFaults();
        // With every byte of the new block different, even a few bytes left behind make the files
        // unequal; in the damaged case they are expected to be.
        EXPECT_EQ(ReadFile(f.path) == before, c.unchanged);
        EXPECT_NE(SaveMessage(c.status), SaveMessage(SaveStatus::saved));
    }
}

TEST(ListerFile, AWritePastTheFileSizeLimitIsAFailedWriteRolledBack) {
    TempFile f("limit");
    const std::vector<std::uint8_t> before = ListerImage(ShippedSettings());
    WriteFile(f.path, before);
    ListerFile file;
    ASSERT_EQ(file.Open(f.path), OpenStatus::opened);
    const SettingsBlock block = EveryByteChanged();
    // A limit inside the block: the first 100 bytes go in, the rest cannot
    // (and without the save's own handling SIGXFSZ would end this test).
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit limit = old;
    // Only the soft limit is lowered; the hard one stays, since an unprivileged process could not
    // raise it again afterwards. The 100 bytes to be put back lie below the limit, so the rollback
    // itself can succeed.
    limit.rlim_cur = SETTINGS_OFFSET + 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The limit holds for the whole process, so it is lifted before anything is checked: a failure
    // report written to a long file could hit it as well.
    const SaveStatus status = file.Write(block);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(status, SaveStatus::writeFailed);
    EXPECT_EQ(ReadFile(f.path), before);
}

TEST(ListerFile, ARunningListerCanBeStartedWhileTheFileIsOpen) {
    // The descriptor of the start is closed after the read: nothing holds
    // the file open for writing, which would make it "Text file busy".
    TempFile f("busy");
    WriteFile(f.path, ListerImage(ShippedSettings()));
    ListerFile file;
    ASSERT_EQ(file.Open(f.path), OpenStatus::opened);
    const int fd = ::open(f.path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ::close(fd);
    char link[64];
    int held = 0;
    // Looks through this process's own descriptors, where each link in /proc/self/fd names what is
    // open. Only names with both lumaset_ and busy count, so that files of the test runner do not.
    for (int d = 0; d < 1024; ++d) {
        const std::string proc = "/proc/self/fd/" + std::to_string(d);
        // readlink gives -1 for a number that is not open and adds no closing zero, so n has to
        // bound the text.
        const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
        if (n > 0 &&
            std::string(link, static_cast<std::size_t>(n)).find("lumaset_") != std::string::npos &&
            std::string(link, static_cast<std::size_t>(n)).find("busy") != std::string::npos)
            ++held;
    }
    EXPECT_EQ(held, 0);
}

TEST(SaveSettings, ChangesOnlyTheBlockBytesAndNormalisesFlags) {
    TempFile f("save");
    const std::vector<std::uint8_t> before = ListerImage(OddBlock());
    WriteFile(f.path, before);

    ListerFile file;
    ASSERT_EQ(file.Open(f.path), OpenStatus::opened);
    EXPECT_EQ(file.Block(), OddBlock());
    SettingsBlock block = file.Block();
    // The block is saved just as it was read, so every difference found below comes from the save
    // itself.
    ASSERT_EQ(SaveSettings(file, block), SaveStatus::saved);
    const std::vector<std::uint8_t> after = ReadFile(f.path);
    ASSERT_EQ(after.size(), before.size());

    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed.push_back(i);
    const std::size_t d = SETTINGS_OFFSET + EXTENSIONS_SIZE + EXTENSION_COLORS_SIZE;
    // Only the two odd flag bytes change, to 1; everything else is as read.
    EXPECT_EQ(changed,
              (std::vector<std::size_t>{d + ByteOf(showHidden), d + ByteOf(megabyteSizes)}));
    EXPECT_EQ(after[d + ByteOf(showHidden)], 1);
    EXPECT_EQ(after[d + ByteOf(megabyteSizes)], 1);
    EXPECT_EQ(after[d + ByteOf(reservedFlags) + 1], 0);
    // Bytes that are not flags keep their value, 7 and 200 here; only flags are turned into 0 or
    // 1.
    EXPECT_EQ(after[d + ByteOf(defaultSort)], 7);
    EXPECT_EQ(after[d + ByteOf(reviewTimeout)], 200);

    // Saving again writes the same bytes.
    ASSERT_EQ(SaveSettings(file, block), SaveStatus::saved);
    // The second save passes its check for changes on disk although block still has the odd flags
    // and the file has 1 in their place: the check compares with what was last written, not with
    // the block handed in.
    EXPECT_EQ(ReadFile(f.path), after);
}

TEST(SaveSettings, WritesEditsAndTheOptionsRecordInPlace) {
    TempFile f("edits");
    const std::vector<std::uint8_t> before = ListerImage(ShippedSettings());
    WriteFile(f.path, before);
    ListerFile file;
    ASSERT_EQ(file.Open(f.path), OpenStatus::opened);
    SettingsBlock block = file.Block();
    block.extensionColors[9] = 0x4E;
    block.SetExtensionText(10, "LOG");
    // The edits to the record reach the block only through PackOptionsIntoDefaults, which has to
    // run before the save.
    OptionsRecord options = OptionsFromDefaults(block);
    options.optionFlags |= 1u << 2; // Clear Screen on
    options.defaultSort = 3;
    options.fillerLength = 0;
    PackOptionsIntoDefaults(options, block);
    ASSERT_EQ(SaveSettings(file, block), SaveStatus::saved);

    std::vector<std::uint8_t> expected = before;
    // The expected block is set byte by byte without the record, so a mistake in packing cannot
    // cancel itself out.
    SettingsBlock want = ShippedSettings();
    want.extensionColors[9] = 0x4E;
    want.SetExtensionText(10, "LOG");
    // Stored the other way round: with the option bit set the byte is 0.
    want[clearScreen] = 0;
    want[defaultSort] = 3;
    want[attributeFiller] = 0;
    const auto bytes = want.Bytes();
    std::copy(bytes.begin(), bytes.end(), expected.begin() + SETTINGS_OFFSET);
    EXPECT_EQ(ReadFile(f.path), expected);
}

// Two windows on one file, or one through a hard link, or a raw write in
// between: a save that would undo the other change is refused until the
// caller overwrites it on purpose; then the block saved is the one read.
TEST(ListerFile, ASaveDoesNotSilentlyUndoAChangeMadeOnDisk) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
    };
    // A ListerFile of its own, opened and saved in full, stands for the other window. It returns
    // nothing because ASSERT macros need a void function.
    const auto otherSave = [](const std::string& name) {
        ListerFile other;
        ASSERT_EQ(other.Open(name), OpenStatus::opened);
        SettingsBlock block = other.Block();
        block[clearScreen] = 0;
        ASSERT_EQ(SaveSettings(other, block), SaveStatus::saved);
    };
    const Case cases[] = {
        {"another window's save", otherSave},
        {"a save through a hard link", [&](const std::string& p) { otherSave(p + ".keep"); }},
        {"bytes written in place",
         [](const std::string& p) {
             std::vector<std::uint8_t> bytes = ReadFile(p);
             // One bit is flipped inside the block and written by a plain pwrite, without
             // SaveSettings. The file stays the same one, so only its contents can give the change
             // away.
             bytes[SETTINGS_OFFSET + 5] ^= 0x20;
             const int fd = ::open(p.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0),
                       static_cast<ssize_t>(bytes.size()));
             ::close(fd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile f("race");
        WriteFile(f.path, ListerImage(ShippedSettings()));
        ASSERT_EQ(::link(f.path.c_str(), (f.path + ".keep").c_str()), 0);
        ListerFile file;
        ASSERT_EQ(file.Open(f.path), OpenStatus::opened);
        c.change(f.path);
        const std::vector<std::uint8_t> theirs = ReadFile(f.path);
        SettingsBlock mine = file.Block();
        // The other side changed a different byte, yet the save is refused: changes are not
        // merged.
        mine.extensionColors[3] = 0x4E;
        EXPECT_EQ(SaveSettings(file, mine), SaveStatus::changedOnDisk);
        EXPECT_EQ(ReadFile(f.path), theirs) << "refused, and nothing written";
        EXPECT_EQ(SaveSettings(file, mine, SaveCheck::overwriteChanges), SaveStatus::saved);
        // Overwriting replaces the whole block, so the other side's change is gone as well.
        EXPECT_EQ(BlockIn(ReadFile(f.path)), mine);
        EXPECT_EQ(file.Block(), mine);
        // The block saved is the one read now: the next save asks nothing.
        mine.extensionColors[4] = 0x1E;
        EXPECT_EQ(SaveSettings(file, mine), SaveStatus::saved);
        EXPECT_EQ(BlockIn(ReadFile(f.path)), mine);
    }
}

TEST(ListerFile, Messages) {
    EXPECT_EQ(SaveMessage(SaveStatus::saved), "Configuration Saved!");
    EXPECT_NE(SaveMessage(SaveStatus::readOnly), SaveMessage(SaveStatus::saved));
    EXPECT_NE(SaveMessage(SaveStatus::writeFailed), SaveMessage(SaveStatus::saved));
    EXPECT_EQ(SaveMessage(SaveStatus::changedOnDisk), "Settings Changed On Disk: Not Saved!");
    EXPECT_EQ(OpenMessage(OpenStatus::notALister), "Not A Lumalister File!");
}
