/*
 * Turns an InternalResponse into text by joining the name of its result with the result and
 * message of the server answer behind it.
 */
#include "api/InternalResponse.h"

const char* ToString(InternalResponse::InternalResult result) {
    switch (result) {
        case InternalResponse::InternalResult::Undefined:
            return "Undefined";
        case InternalResponse::InternalResult::NotAvailable:
            return "NotAvailable";
        case InternalResponse::InternalResult::InternalError:
            return "InternalError";
        case InternalResponse::InternalResult::NetworkError:
            return "NetworkError";
        case InternalResponse::InternalResult::Canceled:
            return "Canceled";
        case InternalResponse::InternalResult::Completed:
            return "Completed";
    }
    // Only a number outside the enum, such as 9, ends here.
    return "Undefined";
}

std::string InternalResponse::ToString() const {
    // The :: is needed: inside the class, ToString finds the member, which hides the free
    // functions.
    return std::string("Result: ") + ::ToString(Result) +
           "\nServer result: " + ::ToString(ServerResponse.Result) +
           "\nMessage in readable format: " + MessageInReadableFormat.value_or("") +
           "\nServer response message: " + ServerResponse.Message.value_or("");
}
