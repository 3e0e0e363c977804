/*
 * Decides whether an address may be handed on, by a short list of schemes and a check of every
 * byte.
 */
#include "device/UrlOpener.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace device {

bool UrlOpener::IsOpenable(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Web pages, mail, and the app's page in the phone's store.
    constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "mailto", "market"};
    // This also refuses a leading "-", as no listed scheme starts with one.
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end())
        return false;
    if (url.size() == colon + 1)
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

}  // namespace device
