#include "device/UrlEscape.h"

#include "engine/Url.h"

namespace device {

namespace {
// The unreserved characters of RFC 3986.
bool IsUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~';
}
}  // namespace

std::string EscapePathSegment(std::string_view text) {
    // "." and ".." would be read as "this folder" and "the parent folder".
    if (text == "." || text == "..")
        return text.size() == 1 ? "%2E" : "%2E%2E";
    return engine::Url::PercentEncode(text, IsUnreserved);
}

}  // namespace device
