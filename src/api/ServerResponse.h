#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api/APIConstants.h"

// The result of one server request, copied whole into every callback.
struct ServerResponse {
    enum class ServerResult : std::int32_t {
        Undefined = 0,
        TimedOut = 1,  // every connection failure, not only time-outs
        Canceled = 2,
        Completed = 3,
        NetworkError = 4,
    };

    std::optional<std::string> Message;  // the transport's error text; absent on success
    std::optional<std::string> Data;     // the response body, on success and HTTP errors alike
    ServerResult Result = ServerResult::Undefined;
    APIConstants::ApiResponseData ResponseApiData;

    std::string ToString() const;
};

const char* ToString(ServerResponse::ServerResult result);
