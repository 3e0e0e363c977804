#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Json.h"

// State of one record read: the mode, and the JSON path of the value being
// read, for error reports ("items[2].challenger_state").
class JsonReadContext {
public:
    explicit JsonReadContext(JsonReadMode mode = JsonReadMode::Defaults) : mode_(mode) {}

    JsonReadMode mode() const { return mode_; }
    bool strict() const { return mode_ == JsonReadMode::Strict; }

    std::string Path() const;

    // A member failed to read. Strict: throws, naming the path. Defaults: the
    // error handler hears of it and, once it has handled it, reading goes on.
    void MemberFailed(std::string_view member, std::string_view error,
                      const std::function<std::string()>& describeTarget);

    // Enters a member or an array element for the lifetime of the scope. The
    // key is not copied: it must outlive the scope (the document's own key,
    // a schema's key or a literal).
    class Scope {
    public:
        Scope(JsonReadContext& context, std::string_view key) : context_(context) {
            context_.segments_.push_back({key, 0, false});
        }
        Scope(JsonReadContext& context, std::size_t index) : context_(context) {
            context_.segments_.push_back({{}, index, true});
        }
        ~Scope() { context_.segments_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReadContext& context_;
    };

private:
    // Kept as cheap as possible: a read enters one per member, and the path
    // is only spelled out when something fails.
    struct Segment {
        std::string_view key;
        std::size_t index = 0;
        bool isIndex = false;
    };

    JsonReadMode mode_;
    std::vector<Segment> segments_;
};
