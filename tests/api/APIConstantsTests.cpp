/*
 * Checks, without sending any request, how statuses, error bodies and transport errors become data
 * and log text. A lookup by status code yields a row with a title and a message, and
 * TryParseException then fills the exception part of that row from the body of an answer.
 * ServerResponse carries such a row, and InternalResponse carries a ServerResponse, so the record
 * tests build them from the inside out. The last test covers the texts that count as a connection
 * failure. Only the parsing test needs the test world and the log recorder.
 */
#include <gtest/gtest.h>

#include <string>

#include "api/APIConstants.h"
#include "api/ApiManager.h"
#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

// Compared character by character, so the blank line and the three dots are part of what is
// expected.
const std::string kGeneric =
    "Something unexpected happened.\n\nGo back or report the bug to support if this keeps "
    "happening...";
const std::string kMaintenance =
    "We're currently updating our servers. This should only last for a few minutes. Please retry "
    "in a few minutes or try again later...";

TEST(APIConstants, EveryRowOfTheTable) {
    // The code asked for and the code returned are separate columns because they differ for
    // unknown statuses: asking for 422 gives 0.
    struct Row {
        std::int64_t asked;
        std::int64_t code;
        const char* format;
        const char* title;
        std::string message;
    };
    // There is no fallback by hundreds: 204 is not treated like 200, nor 501 like 500, and both
    // end in the default row.
    const Row rows[] = {
        {200, 200, "OK", "Completed", ""},
        {201, 201, "Created", "Created", ""},
        {400, 400, "Bad Request", "Whoops!", kGeneric},
        {401, 401, "Unauthorized", "Whoops!", kGeneric},
        {403, 403, "Forbidden", "Whoops!", kGeneric},
        {404, 404, "Not Found", "Whoops!", kGeneric},
        {409, 409, "Conflict", "Conflict", "This action already was performed!"},
        {500, 500, "Internal Server Error", "Whoops!", kGeneric},
        {502, 502, "Bad Gateway", "Down for Maintenance", kMaintenance},
        {503, 503, "Service Maintenance", "Down for Maintenance", kMaintenance},
        {504, 504, "Gateway Timeout", "Down for Maintenance", kMaintenance},
        // Unknown statuses, and no answer at all, get the default row with code 0.
        {0, 0, "", "Undefined", "This code wasn't found"},
        {204, 0, "", "Undefined", "This code wasn't found"},
        {422, 0, "", "Undefined", "This code wasn't found"},
        {501, 0, "", "Undefined", "This code wasn't found"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.asked);
        const auto data = APIConstants::GetApiResponseDataByCode(row.asked);
        EXPECT_EQ(data.Code, row.code);
        EXPECT_EQ(data.NetworkFormat, row.format);
        EXPECT_EQ(data.Title, row.title);
        EXPECT_EQ(data.Message, row.message);
        // A row fresh from the lookup carries no exception; only parsing a body fills it in.
        EXPECT_EQ(data.ApiResponseException.error, "");
    }
}

class TryParseException : public testsupport::WorldTest {
protected:
    testsupport::LogRecorder log;
};

TEST_F(TryParseException, ReadsOnlyWholeJsonObjects) {
    // The brackets are balanced, so the text is valid JSON and fails by its depth alone. The
    // string must outlive the table below, which keeps only its c_str() pointer.
    const std::string deep = "{\"error\": " + std::string(1000, '[') + std::string(1000, ']') + "}";
    struct Case {
        const char* body;
        const char* error;
        const char* message;
        const char* logged;  // fragment of the one line logged, or empty for none
        // Compared only when a log line is expected; in the silent cases the value is a filler.
        engine::LogType type;
    };
    // The cases fall into four outcomes. Readable objects give their texts, with null read as
    // empty and extra members ignored. Bodies that lack an opening or closing bracket at the very
    // ends are passed over silently, even a good object followed by a newline. Bracketed text that
    // cannot be read is logged as Log. Readable JSON of the wrong shape, such as an array or a
    // numeric error, is logged as Warning.
    const Case cases[] = {
        {R"({"error": "not_enough_coins", "message": "Too poor"})", "not_enough_coins", "Too poor",
         "", engine::LogType::Log},
        {R"({"error": "invalid_state", "extra": 1, "message": null})", "invalid_state", "", "",
         engine::LogType::Log},
        {"Service down", "", "", "", engine::LogType::Log},
        {"   ", "", "", "", engine::LogType::Log},
        {R"({"error": "cut off")", "", "", "", engine::LogType::Log},
        {"{\"error\": \"x\"}\n", "", "", "", engine::LogType::Log},
        {R"({"error": oops})", "", "", "Bad string format!", engine::LogType::Log},
        {R"(["error", "message"])", "", "", "to JSON object. Msg: ", engine::LogType::Warning},
        {R"({"error": 12})", "", "", "to JSON object. Msg: ", engine::LogType::Warning},
        // A number out of range and nesting too deep are unreadable like broken syntax.
        {R"({"error": "x", "code": 1e400})", "", "", "Bad string format!", engine::LogType::Log},
        {deep.c_str(), "", "", "Bad string format!", engine::LogType::Log},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        log.Clear();
        // A new row for each case, so that an error parsed earlier cannot show up where an empty
        // one is expected.
        auto row = APIConstants::GetApiResponseDataByCode(400);
        row.TryParseException(std::string(c.body));
        EXPECT_EQ(row.ApiResponseException.error, c.error);
        EXPECT_EQ(row.ApiResponseException.message, c.message);
        if (std::string(c.logged).empty()) {
            EXPECT_TRUE(log.lines().empty());
        } else {
            // An assertion, because the lines below index the first entry and would read past the
            // end of an empty list.
            ASSERT_EQ(log.lines().size(), 1u);
            // The whole body must appear between the angle brackets, including the more than 2000
            // characters of the deeply nested case.
            EXPECT_NE(log.lines()[0].text.find(std::string("Couldn't parse the string: <") +
                                               c.body + ">"),
                      std::string::npos);
            EXPECT_NE(log.lines()[0].text.find(c.logged), std::string::npos);
            EXPECT_EQ(log.lines()[0].type, c.type);
        }
    }
    auto row = APIConstants::GetApiResponseDataByCode(400);
    // A null body is accepted and leaves the error empty.
    row.TryParseException(nullptr);
    EXPECT_EQ(row.ApiResponseException.error, "");
}

TEST(ResponseRecords, TextsAsTheLogsShowThem) {
    ServerResponse response;
    EXPECT_EQ(response.Result, ServerResponse::ServerResult::Undefined);
    EXPECT_EQ(response.ResponseApiData.Code, 0);
    response.Result = ServerResponse::ServerResult::NetworkError;
    response.Message = "HTTP/1.1 409 Conflict";
    response.ResponseApiData = APIConstants::GetApiResponseDataByCode(409);
    // Has to follow the assignment of the row, which would otherwise overwrite the exception with
    // the empty one from the table.
    response.ResponseApiData.ApiResponseException = {"taken", "Name taken"};
    EXPECT_EQ(response.ToString(),
              "Result: NetworkError\nMessageInReadableFormat: HTTP/1.1 409 Conflict\n"
              "Response code: Code: <409>, Network format: <Conflict>\nTitle: <Conflict>, "
              "Message: <This action already was performed!>\nException error: <taken>, "
              "Message: <Name taken>");

    InternalResponse internal;
    internal.Result = InternalResponse::InternalResult::NetworkError;
    internal.MessageInReadableFormat = "Could not load";
    // Of the nested response, only its result and its message reach the text; the 409 row and its
    // exception are left out.
    internal.ServerResponse = response;
    EXPECT_EQ(internal.ToString(),
              "Result: NetworkError\nServer result: NetworkError\nMessage in readable format: "
              "Could not load\nServer response message: HTTP/1.1 409 Conflict");
    // Completed is 5 in one enum and 3 in the other, so a result cannot be carried across by
    // casting its number.
    EXPECT_EQ(static_cast<int>(InternalResponse::InternalResult::Completed), 5);
    EXPECT_EQ(static_cast<int>(ServerResponse::ServerResult::Completed), 3);
}

TEST(ResponseRecords, ConnectionErrorNeedsANetworkErrorOverATimeOut) {
    InternalResponse internal;
    internal.Result = InternalResponse::InternalResult::NetworkError;
    internal.ServerResponse.Result = ServerResponse::ServerResult::NetworkError;
    EXPECT_FALSE(internal.HasConnectionError());
    internal.ServerResponse.Result = ServerResponse::ServerResult::TimedOut;
    EXPECT_TRUE(internal.HasConnectionError());
    // Only the outer result changes here. The inner one is still TimedOut, which shows that a
    // time-out alone is not enough.
    internal.Result = InternalResponse::InternalResult::InternalError;
    EXPECT_FALSE(internal.HasConnectionError());
}

// The direction of the match matters: the given text must be contained in one of the known texts.
// "destination host" is part of two of them and matches, while "Request timeout after 15 s" is
// longer than the text it starts with and does not.
TEST(ApiManagerStatus, ConnectionFailuresAreTheFiveTextsAndTheirFragments) {
    EXPECT_TRUE(ApiManager::IsBadConnectionError("Request timeout"));
    EXPECT_TRUE(ApiManager::IsBadConnectionError("Cannot resolve destination host"));
    EXPECT_TRUE(ApiManager::IsBadConnectionError("Cannot connect to destination host"));
    EXPECT_TRUE(ApiManager::IsBadConnectionError("Failed to receive data"));
    EXPECT_TRUE(ApiManager::IsBadConnectionError("No Internet Connection"));
    EXPECT_TRUE(ApiManager::IsBadConnectionError("destination host"));
    EXPECT_FALSE(ApiManager::IsBadConnectionError("Request timeout after 15 s"));
    EXPECT_FALSE(ApiManager::IsBadConnectionError("HTTP/1.1 503 Service Unavailable"));
    EXPECT_FALSE(ApiManager::IsBadConnectionError("Unable to complete SSL connection"));
}

}  // namespace
