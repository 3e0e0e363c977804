/*
 * Keeps what a request sends in a reference-counted message, so sending and cloning can share it
 * while a setter copies it first if someone else still holds it. Setters therefore reach the
 * message through Editable(). Send() passes the request to HttpClient, which fills in the result
 * fields later. While transfer_ is set, Abort() and the destructor go back to HttpClient to
 * cancel. Requests and their messages take their storage from RequestSlots.
 */
#include "device/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include "device/HttpClient.h"
#include "device/RequestSlots.h"

namespace device {

namespace {
// Lengths are compared first because this form of std::equal reads b for as long as a runs. The
// casts keep bytes above 0x7F from reaching std::tolower as negative values, which is undefined.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::string> FindHeader(const std::vector<HttpRequest::Header>& headers,
                                      std::string_view name) {
    // When a list holds a name twice, the earlier entry answers.
    for (const auto& [key, value] : headers)
        if (SameName(key, name))
            return value;
    return std::nullopt;
}

// A message in a slot of its own, with its control block.
template <typename... Args>
std::shared_ptr<HttpRequestMessage> NewMessage(Args&&... args) {
    return std::allocate_shared<HttpRequestMessage>(RequestSlotAllocator<HttpRequestMessage>(),
                                                    std::forward<Args>(args)...);
}
}  // namespace

const char* ToString(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Patch:
            return "PATCH";
        case HttpMethod::Delete:
            return "DELETE";
    }
    return "GET";
}

void HttpTransferWait::await_suspend(engine::Routine::Handle h) const {
    const HttpRequest* r = request;
    // The predicate captures the request pointer, not this wait object, so the request must
    // outlive the wait.
    engine::WaitUntil wait([r] { return r->isDone(); });
    wait.await_suspend(h);
}

void* HttpRequest::operator new(std::size_t size) {
    // A derived class asks for another size, which the slots do not fit. operator delete repeats
    // this test so that storage returns to where it came from.
    if (size != sizeof(HttpRequest))
        return ::operator new(size);
    return RequestSlots::Take<sizeof(HttpRequest), alignof(HttpRequest)>();
}

void HttpRequest::operator delete(void* slot, std::size_t size) {
    if (size != sizeof(HttpRequest)) {
        ::operator delete(slot);
        return;
    }
    RequestSlots::Give<sizeof(HttpRequest), alignof(HttpRequest)>(slot);
}

HttpRequest::HttpRequest(HttpMethod method, std::string_view url)
    : message_(NewMessage()) {
    message_->method = method;
    message_->url = url;
}

HttpRequest::HttpRequest(std::shared_ptr<HttpRequestMessage> message)
    : message_(std::move(message)) {}

HttpRequestMessage& HttpRequest::Editable() {
    // Only requests (clones) and transfers hold a message, and only this (main)
    // thread hands it out: a count of one cannot grow under us.
    if (message_.use_count() > 1)
        message_ = NewMessage(*message_);
    return *message_;
}

HttpRequest::~HttpRequest() {
    if (transfer_ != nullptr)
        HttpClient::Cancel(this, nullptr);
}

// Example: A made its own list and is cloned to B. Setting a header on A finds a message count of
// 2 and copies the message; the copy keeps ownsHeaders true, but the list's count is now 2, so the
// list is copied too. B then holds the old pair alone and can write in place.
void HttpRequest::SetRequestHeader(std::string name, std::string value) {
    HttpRequestMessage& message = Editable();
    // The list is written in place only while nobody else holds it (a clone
    // or the message copied for a change shares it too).
    if (!message.ownsHeaders || message.headers.use_count() > 1) {
        message.headers = message.headers
                              ? std::make_shared<HttpRequestMessage::HeaderList>(*message.headers)
                              : std::make_shared<HttpRequestMessage::HeaderList>();
        message.ownsHeaders = true;
    }
    // Made here as a list that may change: only its constness is added.
    auto& headers = const_cast<HttpRequestMessage::HeaderList&>(*message.headers);
    for (auto& [key, existing] : headers) {
        if (SameName(key, name)) {
            existing = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::SetRequestHeaders(std::shared_ptr<const HttpRequestMessage::HeaderList> headers) {
    HttpRequestMessage& message = Editable();
    message.headers = std::move(headers);
    // Stays off even when the caller gives up its last reference: the list may have been created
    // const, and writing to it through the const_cast in SetRequestHeader would be undefined.
    message.ownsHeaders = false;
}

const std::vector<HttpRequest::Header>& HttpRequest::headers() const {
    static const HttpRequestMessage::HeaderList none;
    return message_->headers ? *message_->headers : none;
}

std::optional<std::string> HttpRequest::GetRequestHeader(std::string_view name) const {
    return FindHeader(headers(), name);
}

void HttpRequest::SetBody(std::vector<std::uint8_t> bytes) {
    Editable().body = std::move(bytes);
}

void HttpRequest::SetBody(std::string_view text) {
    // An empty text still sets a body: hasBody() becomes true with zero bytes.
    Editable().body = std::vector<std::uint8_t>(text.begin(), text.end());
}

const std::vector<std::uint8_t>& HttpRequest::body() const {
    static const std::vector<std::uint8_t> none;
    return message_->body ? *message_->body : none;
}

// Just the message is passed on, so the sent flag, result and response fields start at their
// defaults.
std::unique_ptr<HttpRequest> HttpRequest::Clone() const {
    // The copy shares the message until either side changes it.
    return std::unique_ptr<HttpRequest>(new HttpRequest(message_));
}

HttpTransferWait HttpRequest::Send() {
    // Nothing here clears sent_, so a second call starts no transfer and waits on the first one's
    // result; a resend needs Clone().
    if (!sent_) {
        sent_ = true;
        HttpClient::Start(this);
    }
    return HttpTransferWait(this);
}

void HttpRequest::Abort() {
    if (transfer_ != nullptr)
        HttpClient::Cancel(this, "Request aborted");
}

std::optional<std::string> HttpRequest::GetResponseHeader(std::string_view name) const {
    return FindHeader(responseHeaders_, name);
}

void HttpRequest::MarkDataProcessingError(std::string message) {
    result_ = HttpResult::DataProcessingError;
    // A failed request must carry a non-empty error, so an empty message gets a default text.
    // Status, headers and body stay readable.
    error_ = message.empty() ? std::string("Data processing error") : std::move(message);
}

}  // namespace device
