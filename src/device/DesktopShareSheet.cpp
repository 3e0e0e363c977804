/*
 * Writes each share to the JSON lines file and, when a pictures folder is set, also does something
 * the player can use. A text then goes to the clipboard; a picture is copied by KeepPicture before
 * its record is written, so that the record can name the copy. An empty folder setting thus
 * switches off the clipboard as well as the copying, along with their toasts.
 */
#include "device/DesktopShareSheet.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "device/NativeDialogs.h"
#include "device/Services.h"
#include "engine/Clipboard.h"
#include "engine/Debug.h"

namespace device {

namespace {

// The moment of the share in UTC, as a file name part: 20261228-093012.
std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

void DesktopShareSheet::ShareText(const std::string& text, const std::string& subject) {
    file_.Write({{"call", "share_text"}, {"text", text}, {"subject", subject}});
    if (picturesFolder_.empty())
        return;
    engine::Clipboard::Set(text);
    Services::Get<NativeDialogs>().ShowToast(kTextCopiedToast);
}

void DesktopShareSheet::ShareImageFile(const std::string& path, const std::string& message,
                                       const std::string& subject) {
    nlohmann::json call{{"call", "share_image_file"}, {"path", path}, {"message", message},
                        {"subject", subject}};
    if (picturesFolder_.empty()) {
        file_.Write(call);
        return;
    }
    const std::string kept = KeepPicture(path);
    // An empty "kept" records a copy that failed; without a pictures folder the key is absent.
    call["kept"] = kept;
    file_.Write(call);
    Services::Get<NativeDialogs>().ShowToast(kept.empty() ? "The picture could not be saved"
                                                          : "Picture saved to " + kept);
}

std::string DesktopShareSheet::KeepPicture(const std::string& path) const {
    namespace fs = std::filesystem;
    const fs::path source(path);
    const fs::path folder(picturesFolder_);
    std::error_code error;
    // The result is not checked here: without the folder, copy_file fails below, and that failure
    // is logged.
    fs::create_directories(folder, error);
    // A name of its own for every share: an earlier picture is never overwritten.
    const std::string stem = source.stem().string() + "-" + TimeStamp();
    fs::path target = folder / (stem + source.extension().string());
    // Two shares of cat.png within one second give cat-20261228-093012.png and then
    // cat-20261228-093012-2.png.
    for (int n = 2; fs::exists(target, error); ++n)
        target = folder / (stem + "-" + std::to_string(n) + source.extension().string());
    if (!fs::copy_file(source, target, error)) {
        engine::Debug::LogWarning("Share: couldn't keep the picture " + path + " in " +
                                  folder.string() + ": " + error.message());
        return {};
    }
    return target.string();
}

}  // namespace device
