/*
 * Names a server result and writes a ServerResponse out as text, leaving out the body in Data.
 */
#include "api/ServerResponse.h"

const char* ToString(ServerResponse::ServerResult result) {
    switch (result) {
        case ServerResponse::ServerResult::Undefined:
            return "Undefined";
        case ServerResponse::ServerResult::TimedOut:
            return "TimedOut";
        case ServerResponse::ServerResult::Canceled:
            return "Canceled";
        case ServerResponse::ServerResult::Completed:
            return "Completed";
        case ServerResponse::ServerResult::NetworkError:
            return "NetworkError";
    }
    // A number cast to the enum that matches no case ends here.
    return "Undefined";
}

std::string ServerResponse::ToString() const {
    // An absent Message leaves its label with nothing after it.
    return std::string("Result: ") + ::ToString(Result) + "\n" +
           "MessageInReadableFormat: " + Message.value_or("") + "\n" +
           "Response code: " + ResponseApiData.ToString();
}
