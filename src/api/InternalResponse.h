#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "api/ServerResponse.h"

// What managers hand to screens: a result in the client's own terms, a
// readable message, the data the manager produced and the server answer behind it.
struct InternalResponse {
    enum class InternalResult : std::int32_t {
        Undefined = 0,
        NotAvailable = 1,
        InternalError = 2,
        NetworkError = 3,
        Canceled = 4,
        Completed = 5,
    };

    // A record, a list of records, a texture: the receiver knows the kind
    // from the operation it called.
    std::any Data;
    std::optional<std::string> MessageInReadableFormat;
    InternalResult Result = InternalResult::Undefined;
    ::ServerResponse ServerResponse;

    // The connection popup rather than the server-error popup.
    bool HasConnectionError() const {
        return Result == InternalResult::NetworkError &&
               ServerResponse.Result == ::ServerResponse::ServerResult::TimedOut;
    }
    std::string ToString() const;
};

const char* ToString(InternalResponse::InternalResult result);
