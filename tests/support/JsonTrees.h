#pragma once

#include "data/Json.h"
#include "json/JsonText.h"

namespace testsupport {

// A tree a test built, parsed as the client parses any text; the document
// must outlive the nodes read from it.
inline JsonDocument Document(const Json& tree) {
    return JsonText::Parse(tree.dump());
}

}  // namespace testsupport
