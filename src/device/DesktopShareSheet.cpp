#include "device/DesktopShareSheet.h"

namespace device {

void DesktopShareSheet::ShareText(const std::string& text, const std::string& subject) {
    file_.Write({{"call", "share_text"}, {"text", text}, {"subject", subject}});
}

}  // namespace device
