#pragma once

#include <string>
#include <string_view>

namespace device {

// Percent-encodes text (as UTF-8 bytes) for use as exactly one path segment:
// every byte but the RFC 3986 unreserved characters (letters, digits, "-",
// ".", "_", "~") becomes %XX, so "/", "?", "#", "%" and spaces can never
// change which resource the address names. The dot segments "." and ".."
// are encoded too.
std::string EscapePathSegment(std::string_view text);

}  // namespace device
