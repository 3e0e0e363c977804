/*
 * Checks that telling the log to stop keeping requests also drops those it already holds, and that
 * recording starts from nothing when it is turned on again.
 */
#include <gtest/gtest.h>

#include "localserver/RequestLog.h"

namespace {

using localserver::ReceivedRequest;
using localserver::RequestLog;

TEST(RequestLog, KeepsNothingWhenToldNotTo) {
    RequestLog log;
    ReceivedRequest signIn;
    signIn.method = "POST";
    signIn.path = "/users/email/login";
    signIn.body = R"({"email": "a@b.example", "password": "secret-1"})";
    log.Record(signIn);
    log.SetKeeping(false);
    EXPECT_EQ(log.Count(), 0u);
    log.Record(signIn);
    EXPECT_EQ(log.Count(), 0u);
    log.SetKeeping(true);
    log.Record(signIn);
    // One and not three: the first request was dropped and the second never kept.
    EXPECT_EQ(log.CountOf("POST", "/users/email/login"), 1u);
}

}  // namespace
