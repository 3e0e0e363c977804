#include "device/DesktopShareSheet.h"

namespace device {

void DesktopShareSheet::ShareText(const std::string& text, const std::string& subject) {
    file_.Write({{"call", "share_text"}, {"text", text}, {"subject", subject}});
}

void DesktopShareSheet::ShareImageFile(const std::string& path, const std::string& message,
                                       const std::string& subject) {
    file_.Write({{"call", "share_image_file"}, {"path", path}, {"message", message},
                 {"subject", subject}});
}

}  // namespace device
