#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One argument of a composite format: a text or a whole number.
using FormatArg = std::variant<std::string, long long>;

// The runtime's composite format: "{0}" is replaced by argument 0, "{1:D2}" by
// argument 1 as a whole number padded to at least two digits (a minus sign in
// front of negative numbers), "{2:N0}" with the culture's group separators;
// "{{" and "}}" stand for single braces. An item naming a missing argument,
// or a number format on a text, is left as written, so a designed template
// with a mistake still shows what it says.
std::string CompositeFormat(std::string_view format, const std::vector<FormatArg>& args);

}  // namespace engine
