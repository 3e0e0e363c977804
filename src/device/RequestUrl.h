#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace device {

// A request's address. Nearly every address fits in the storage of its own
// (which lies in the request's message slot, fetched ahead with it), so a
// frame that issues dozens of requests makes no allocation for their
// addresses and touches no memory beside their slots; a longer one is kept
// on the heap. Always ends in a NUL, for libcurl.
class RequestUrl {
public:
    RequestUrl() { inline_[0] = '\0'; }
    explicit RequestUrl(std::string_view text) { Assign(text); }
    RequestUrl(const RequestUrl& other) { Assign(other.view()); }
    RequestUrl& operator=(const RequestUrl& other) {
        if (this != &other)
            Assign(other.view());
        return *this;
    }
    RequestUrl& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    std::string_view view() const { return {data(), size_}; }
    const char* c_str() const { return data(); }
    std::size_t size() const { return size_; }
    // Whether the address lies in the storage of its own.
    bool isInline() const { return long_ == nullptr; }

    // Addresses up to this many characters are held without an allocation.
    static constexpr std::size_t kInlineCapacity = 127;

private:
    const char* data() const { return long_ != nullptr ? long_.get() : inline_; }
    void Assign(std::string_view text);

    std::unique_ptr<char[]> long_;
    std::size_t size_ = 0;
    // Not cleared beforehand: only the characters written are touched.
    char inline_[kInlineCapacity + 1];
};

}  // namespace device
