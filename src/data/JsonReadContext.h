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
    // a schema's key or a literal). Scopes nest on the stack, each linked to
    // the one it was opened in: entering one costs a few stores, and the path
    // is only spelled out when something fails.
    class Scope {
    public:
        Scope(JsonReadContext& context, std::string_view key)
            : context_(context), outer_(context.innermost_), key_(key) {
            context_.innermost_ = this;
        }
        Scope(JsonReadContext& context, std::size_t index)
            : context_(context), outer_(context.innermost_), index_(index), isIndex_(true) {
            context_.innermost_ = this;
        }
        ~Scope() { context_.innermost_ = outer_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class JsonReadContext;
        JsonReadContext& context_;
        const Scope* outer_;
        std::string_view key_;
        std::size_t index_ = 0;
        bool isIndex_ = false;
    };

private:
    JsonReadMode mode_;
    const Scope* innermost_ = nullptr;
};
