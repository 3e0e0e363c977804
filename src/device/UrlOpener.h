#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace device {

// Opens an address in the phone's browser or mail app.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // A recorder that opens nothing; the app installs DesktopUrlOpener.
    static std::shared_ptr<UrlOpener> CreateDefault();

    // False when the address is refused or could not be handed on.
    virtual bool OpenURL(std::string_view url) = 0;

    // Only web, mail and store-page addresses are handed on, and only as a whole: no
    // control characters or spaces, no leading "-" that an opener could take
    // for an option.
    static bool IsOpenable(std::string_view url);
};

}  // namespace device
