#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A text of a known, short length (a hash, a code) held inside its record
// instead of on the heap: a large answer reads thousands of them. A longer
// text than expected is still kept whole, in a heap string of its own.
template <std::size_t N>
class InlineText {
    static_assert(N < 255, "the length is kept in one byte");

public:
    InlineText() = default;
    InlineText(std::string_view text) { assign(text); }
    InlineText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    void assign(std::string_view text) {
        if (text.size() <= N) {
            std::memcpy(chars_, text.data(), text.size());
            size_ = static_cast<std::uint8_t>(text.size());
            longer_.clear();
        } else {
            longer_.assign(text);
            size_ = kLonger;
        }
    }
    void clear() { assign({}); }

    std::string_view view() const {
        return size_ == kLonger ? std::string_view(longer_) : std::string_view(chars_, size_);
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return view().size(); }

    friend bool operator==(const InlineText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const InlineText& a, const InlineText& b) { return a.view() == b.view(); }

private:
    static constexpr std::uint8_t kLonger = 255;

    char chars_[N] = {};
    std::uint8_t size_ = 0;
    std::string longer_;
};
