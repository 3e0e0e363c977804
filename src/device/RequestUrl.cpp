#include "device/RequestUrl.h"

#include <cstring>

namespace device {

void RequestUrl::Assign(std::string_view text) {
    if (text.size() <= kInlineCapacity) {
        // The text may be a piece of this very address.
        std::memmove(inline_, text.data(), text.size());
        inline_[text.size()] = '\0';
        long_.reset();
    } else {
        auto copy = std::make_unique_for_overwrite<char[]>(text.size() + 1);
        std::memcpy(copy.get(), text.data(), text.size());
        copy[text.size()] = '\0';
        long_ = std::move(copy);
    }
    size_ = text.size();
}

}  // namespace device
