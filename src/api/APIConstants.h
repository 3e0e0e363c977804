#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The status-code table: for every HTTP status the client knows, the texts
// that the server-error popup shows.
class APIConstants {
public:
    // The server's error object, as it sends it in an error body.
    struct ApiResponseException {
        std::string error;    // machine-readable code callers compare ("not_enough_coins")
        std::string message;  // the server's explanation
    };

    // One row of the table, plus the server's error object once parsed.
    struct ApiResponseData {
        std::int64_t Code = 0;  // 0 for a status the table does not know
        std::string NetworkFormat;
        std::string Title;
        std::string Message;
        APIConstants::ApiResponseException ApiResponseException;

        // Fills ApiResponseException from a response body. Never fails: a
        // body that is not a JSON object leaves it as it was.
        void TryParseException(const std::string* text);
        void TryParseException(const std::string& text) { TryParseException(&text); }
        // A JSON reader error hook: logs and marks the error handled so that
        // reading goes on. Nothing installs it.
        static void HandleDeserializationError(const void* sender, bool& handled);
        std::string ToString() const;
    };

    // A copy of the row for the code, or the default row (code 0, "Undefined").
    static ApiResponseData GetApiResponseDataByCode(std::int64_t code);
};
