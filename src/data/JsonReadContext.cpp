/*
 * Spells out where a read failed and decides whether it goes on. The path comes from the scopes
 * still open, so MemberFailed must be called before the failing value's scope closes.
 */
#include "data/JsonReadContext.h"

#include "data/JsonReadDefaults.h"

#include <vector>

std::string JsonReadContext::Path() const {
    std::vector<const Scope*> scopes;
    for (const Scope* scope = innermost_; scope != nullptr; scope = scope->outer_)
        scopes.push_back(scope);
    std::string path;
    // Scopes link from inner to outer, so they are walked backwards; index 0 and then key "id"
    // give "[0].id".
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        const Scope& segment = **it;
        if (segment.isIndex_) {
            path += "[" + std::to_string(segment.index_) + "]";
            continue;
        }
        if (!path.empty())
            path += '.';
        path += segment.key_;
    }
    return path;
}

void JsonReadContext::MemberFailed(std::string_view member, std::string_view error,
                                   const std::function<std::string()>& describeTarget) {
    // A strict failure never reaches the error handler, and the target is not described.
    if (strict()) {
        throw JsonReadAborted(std::string(error) + " Path '" + Path() + "'.");
    }
    JsonMemberError report{std::string(error), std::string(member), Path(),
                           describeTarget ? describeTarget() : std::string(), false};
    JsonReadDefaults::ReportMemberError(report);
    if (!report.handled)
        throw JsonReadAborted(report.error + " Path '" + report.path + "'.");
}
