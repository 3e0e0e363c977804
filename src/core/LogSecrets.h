#pragma once

#include <string>
#include <string_view>

// Keeps credentials out of every text that leaves the app as a log line (the
// remote log, crash reports, analytics error events): the values of JSON
// members that carry a password, a token or an authorization code, and the
// token of a bearer authorization, read "secured_data" instead.
class LogSecrets {
public:
    static constexpr std::string_view SECURED = "secured_data";
    static std::string Mask(std::string_view text);
};
