#include "setup/lister_file.h"

#include <cerrno>
#include <filesystem>

namespace luma::setup {

ListerKind ClassifyListerFile(std::uint64_t size, const std::array<std::uint8_t, 2>& head,
                              const std::array<std::uint8_t, SIGNATURE_SIZE>& signature) {
    if (size < SETTINGS_END) return ListerKind::TooShort;
    if (signature == SETTINGS_SIGNATURE) return ListerKind::Lister;
    if (head[0] == 'M' && head[1] == 'Z') return ListerKind::DosExecutable;
    return ListerKind::Foreign;
}

std::string_view OpenMessage(OpenStatus status) {
    switch (status) {
    case OpenStatus::Opened: return "";
    case OpenStatus::CannotOpen: return "Cannot Open The File!";
    case OpenStatus::NotALister: return "Not A Lumalister File!";
    case OpenStatus::CannotRead: return "Cannot Read The Settings!";
    }
    return "";
}

std::string_view SaveMessage(SaveStatus status) {
    switch (status) {
    case SaveStatus::Saved: return "Configuration Saved!";
    case SaveStatus::ReadOnly: return "File Is Read-Only: Not Saved!";
    case SaveStatus::WriteFailed: return "Write Failed: Not Saved!";
    }
    return "";
}

namespace {
bool WriteRefused(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}
} // namespace

OpenStatus ListerFile::Open(const std::string& hostPath) {
    readOnly_ = false;
    block_ = SettingsBlock{};
    std::error_code ec;
    const auto status = std::filesystem::status(hostPath, ec);
    if (!ec && std::filesystem::is_directory(status)) return OpenStatus::NotALister;
    if (!file_.Open(hostPath, BlockFile::Mode::ReadWrite)) {
        if (!WriteRefused(file_.Error())) return OpenStatus::CannotOpen;
        if (!file_.Open(hostPath, BlockFile::Mode::ReadOnly)) return OpenStatus::CannotOpen;
        readOnly_ = true;
    }
    const std::uintmax_t size = std::filesystem::file_size(hostPath, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        file_.Close();
        return OpenStatus::NotALister;
    }
    std::array<std::uint8_t, 2> head{};
    std::array<std::uint8_t, SIGNATURE_SIZE> signature{};
    if (size >= SETTINGS_END) {
        file_.Seek(0);
        file_.Read(head.data(), head.size());
        file_.Seek(SIGNATURE_OFFSET);
        file_.Read(signature.data(), signature.size());
        if (file_.Failed()) {
            file_.Close();
            return OpenStatus::CannotRead;
        }
    }
    if (!Accepted(ClassifyListerFile(size, head, signature))) {
        file_.Close();
        return OpenStatus::NotALister;
    }
    file_.Seek(SETTINGS_OFFSET);
    block_ = ReadSettingsBlock(file_);
    if (file_.Failed()) {
        file_.Close();
        block_ = SettingsBlock{};
        return OpenStatus::CannotRead;
    }
    return OpenStatus::Opened;
}

SaveStatus ListerFile::Write(const SettingsBlock& block) {
    if (readOnly_) return SaveStatus::ReadOnly;
    if (!file_.IsOpen() || !file_.Seek(SETTINGS_OFFSET)) return SaveStatus::WriteFailed;
    return WriteSettingsBlock(file_, block) ? SaveStatus::Saved : SaveStatus::WriteFailed;
}

SaveStatus SaveSettings(ListerFile& file, SettingsBlock& block, const OptionsRecord& options) {
    PackOptionsIntoDefaults(options, block);
    return file.Write(block);
}

} // namespace luma::setup
