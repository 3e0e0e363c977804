#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/RequestUrl.h"
#include "engine/Routine.h"

namespace device {

enum class HttpMethod { Get, Post, Put, Patch, Delete };
const char* ToString(HttpMethod method);

// How a finished transfer ended.
enum class HttpResult {
    InProgress,           // not sent yet, or still on the wire
    Success,              // an HTTP answer below 400
    ConnectionError,      // no usable answer: resolve, connect, TLS, time-out, dropped data
    ProtocolError,        // an HTTP answer of 400 or above
    DataProcessingError,  // the answer arrived but its body could not be used (set by callers
                          // that decode it, e.g. an image download)
};

class HttpRequest;
class HttpTransfer;

// What a request sends. Once sent it is shared, unchanged, with the transfer
// on the network thread (no copy per send); changing a sent request's settings
// gives the request a copy of its own.
struct HttpRequestMessage {
    using Header = std::pair<std::string, std::string>;
    using HeaderList = std::vector<Header>;

    HttpMethod method = HttpMethod::Get;
    // Null for none. A list handed in whole may be shared by many requests
    // (the headers every request of an API sends): it is never changed, and
    // setting a header on top of it gives the request a copy of its own.
    std::shared_ptr<const HeaderList> headers;
    // Whether `headers` is this message's own list, made by it.
    bool ownsHeaders = false;
    std::optional<std::vector<std::uint8_t>> body;
    int timeoutSeconds = 0;
    bool keepResponseBody = true;
    // Last, so that a short address shares its cache lines with the fields
    // above and leaves the rest of its storage untouched.
    RequestUrl url;
};

// co_await request.Send() inside a routine: resumes once the transfer is done.
struct HttpTransferWait : engine::WaitBase {
    explicit HttpTransferWait(const HttpRequest* r) : request(r) {}
    const HttpRequest* request;
    void await_suspend(engine::Routine::Handle h) const;
};

// One HTTP(S) exchange over libcurl's multi interface. The transfer runs on
// the network thread (HttpClient), so no frame ever waits on the network; the
// request is filled in on the main thread at the start of the first frame
// after its transfer finished, and read there once isDone().
//
// Certificate verification is always on; the trusted CA bundle is the
// HttpClient setting. A failed transfer always has a non-empty error():
// connection failures read exactly "Request timeout", "Cannot resolve
// destination host", "Cannot connect to destination host", "Failed to
// receive data" or "No Internet Connection"; an HTTP answer of 400 or above
// reads as its status line ("HTTP/1.1 503 Service Unavailable").
//
// The time-out (whole seconds, 0 = none) is enforced both by libcurl on the
// wall clock and against the world's clock (Time::realtimeSinceStartup), so
// tests on a virtual clock see time-outs without waiting real seconds.
//
// Destroying a request in flight (a stopped routine's local) aborts it.
class HttpRequest {
public:
    using Header = HttpRequestMessage::Header;

    HttpRequest(HttpMethod method, std::string_view url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Requests come and go by the dozen in one frame: their storage is kept
    // for reuse (RequestSlots).
    static void* operator new(std::size_t size);
    static void operator delete(void* slot, std::size_t size);

    HttpMethod method() const { return message_->method; }
    std::string_view url() const { return message_->url.view(); }

    // Headers keep the order in which they were first set; setting a name
    // again (ignoring case) replaces the value in place.
    void SetRequestHeader(std::string name, std::string value);
    // All headers at once, in place of any set before: a list many requests
    // send unchanged is shared with them, not copied (it must not change).
    void SetRequestHeaders(std::shared_ptr<const HttpRequestMessage::HeaderList> headers);
    std::optional<std::string> GetRequestHeader(std::string_view name) const;
    const std::vector<Header>& headers() const;

    // Raw body bytes, sent unchanged. No body set: none is sent.
    void SetBody(std::vector<std::uint8_t> bytes);
    void SetBody(std::string_view text);
    bool hasBody() const { return message_->body.has_value(); }
    const std::vector<std::uint8_t>& body() const;

    // Time-out in whole seconds; the last one set wins. 0 means none.
    void SetTimeout(int seconds) { Editable().timeoutSeconds = seconds; }
    int timeout() const { return message_->timeoutSeconds; }

    // Whether the response body is kept as text (on by default).
    void SetKeepResponseBody(bool keep) { Editable().keepResponseBody = keep; }
    bool keepsResponseBody() const { return message_->keepResponseBody; }

    // A new, unsent request with the same verb, address, headers, body bytes,
    // time-out and body capture: for an immediate resend.
    std::unique_ptr<HttpRequest> Clone() const;

    // Starts the transfer (once). Await the result from a routine, or poll isDone().
    HttpTransferWait Send();
    bool isSent() const { return sent_; }
    bool isDone() const { return result_ != HttpResult::InProgress; }
    // Stops a transfer in flight; it ends as a connection error "Request aborted".
    void Abort();

    HttpResult result() const { return result_; }
    // The HTTP status; 0 when no answer arrived.
    long responseCode() const { return responseCode_; }
    // The response body (binary-safe); empty when not kept.
    const std::string& text() const { return responseBody_; }
    // The response body moved out, for a caller that keeps it: text() is
    // empty afterwards.
    std::string TakeText() { return std::exchange(responseBody_, {}); }
    bool hasResponseBody() const { return message_->keepResponseBody && isDone(); }
    // Empty on success, never empty on failure.
    const std::string& error() const { return error_; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const;

    // Marks a finished transfer as unusable after the fact (a decode failure).
    void MarkDataProcessingError(std::string message);

private:
    friend class HttpClient;
    friend struct HttpClientAccess;  // the transfer engine fills in the results

    explicit HttpRequest(std::shared_ptr<HttpRequestMessage> message);
    // The message, copied first if a transfer or a clone still shares it.
    HttpRequestMessage& Editable();

    std::shared_ptr<HttpRequestMessage> message_;
    // The transfer in flight (the client's, on the main thread), else null.
    HttpTransfer* transfer_ = nullptr;

    bool sent_ = false;
    HttpResult result_ = HttpResult::InProgress;
    long responseCode_ = 0;
    std::string statusLine_;
    std::string responseBody_;
    std::vector<Header> responseHeaders_;
    std::string error_;
};

}  // namespace device
