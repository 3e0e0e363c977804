#include "data/JsonReadContext.h"

#include "data/JsonReadDefaults.h"

std::string JsonReadContext::Path() const {
    std::string path;
    for (const Segment& segment : segments_) {
        if (segment.isIndex) {
            path += "[" + std::to_string(segment.index) + "]";
            continue;
        }
        if (!path.empty())
            path += '.';
        path += segment.key;
    }
    return path;
}

void JsonReadContext::MemberFailed(std::string_view member, std::string_view error,
                                   const std::function<std::string()>& describeTarget) {
    if (strict()) {
        throw JsonReadAborted(std::string(error) + " Path '" + Path() + "'.");
    }
    JsonMemberError report{std::string(error), std::string(member), Path(),
                           describeTarget ? describeTarget() : std::string(), false};
    JsonReadDefaults::ReportMemberError(report);
    if (!report.handled)
        throw JsonReadAborted(report.error + " Path '" + report.path + "'.");
}
