// The image transfers: the three-step avatar upload through an upload address
// that the server signs, and the picture download that the image cache uses.
#include <memory>
#include <utility>

#include "api/ApiManager.h"
#include "json/JsonText.h"
#include "core/UpdateManager.h"
#include "engine/Texture.h"

namespace {

// Each step has its own limit, so the three uploads steps together may wait up to 10 + 30 + 20 =
// 60 units before the caller hears back. Storage gets the most because it carries the image
// itself.
constexpr int kCreateUploadTimeout = 10;
constexpr int kStorageTransferTimeout = 30;
constexpr int kConfirmUploadTimeout = 20;
constexpr int kDownloadTimeout = 20;
// All three steps report under this one name. __func__ would name the helper that each step
// happens to run in.
constexpr const char* kUploadMethod = "UploadImage";
constexpr const char* kUploadIdKey = "id";

// One UploadImage call, from the first request to the caller's callback.
struct UploadChain {
    // Filled until step 2, which moves the bytes into its request; later steps find it empty.
    std::vector<std::uint8_t> bytes;
    ApiManager::Callback callback;
    std::string id;
    // Serves twice: as the target of the storage transfer and as the Data of the final successful
    // answer.
    std::string presignedUrl;
};

// Each way out of the chain ends here, and the code that calls it must not start another step
// afterwards, or the caller would be answered twice. A missing callback is allowed.
void Answer(const std::shared_ptr<UploadChain>& chain, ServerResponse response) {
    if (chain->callback)
        chain->callback(std::move(response));
}

// The first answer names the upload; anything else is a server fault that
// ends the chain before the storage is reached.
bool ReadUploadAnswer(const ServerResponse& response, UploadChain& chain) {
    if (!response.Data)
        return false;
    const std::optional<JsonDocument> answer = JsonText::TryParse(*response.Data);
    if (!answer)
        return false;
    const JsonNode id = answer->Root().Find(kUploadIdKey);
    const JsonNode url = answer->Root().Find(ApiManager::PRESIGNED_URL_KEY);
    // The type tests come first, so String() is read only from nodes that are strings. Both fields
    // of the chain are written after this line, which leaves the chain unchanged on failure.
    if (!id.is_string() || !url.is_string() || id.String().empty() || url.String().empty())
        return false;
    chain.id = id.String();
    chain.presignedUrl = url.String();
    return true;
}

// Tells the API that the storage now holds the image. The request is put together by hand, so the
// base address, general headers and authorization all have to be added here.
void ConfirmUpload(const std::shared_ptr<UploadChain>& chain) {
    auto request = std::make_unique<device::HttpRequest>(
        device::HttpMethod::Patch,
        ApiManager::API_URL() + ApiManager::Path(ApiManager::POSTFIX_UPLOADS_UPLOADED, chain->id));
    ApiManager::AddGeneralHeaders(*request);
    ApiManager::AddAuthorizationHeader(*request);
    request->SetTimeout(kConfirmUploadTimeout);
    // The reply's body is not needed, because the callback below puts the image address into Data
    // itself.
    request->SetKeepResponseBody(false);
    // Capturing the shared pointer by value keeps the chain alive until this answer arrives.
    auto confirmed = [chain](ServerResponse response) {
        ApiManager::DebugLog(">>> Image upload step 3 completed");
        if (response.Result == ServerResponse::ServerResult::Completed)
            response.Data = chain->presignedUrl;
        Answer(chain, std::move(response));
    };
    ApiManager::PerformRequest(std::move(request), kUploadMethod, std::move(confirmed));
}

// Sends no authorization header, unlike ConfirmUpload: a presigned address carries its permission
// in itself, and the player's token is for the API, not the storage.
void TransferToStorage(const std::shared_ptr<UploadChain>& chain) {
    // The address is used exactly as the server signed it.
    auto request =
        std::make_unique<device::HttpRequest>(device::HttpMethod::Put, chain->presignedUrl);
    ApiManager::AddGeneralHeaders(*request);
    ApiManager::AddImageContentTypeHeader(*request);
    request->SetTimeout(kStorageTransferTimeout);
    // The request owns the bytes from here and releases them with itself.
    request->SetBody(std::move(chain->bytes));
    // A moved-from vector is valid but has no specified content; this makes it definitely empty.
    chain->bytes = {};
    auto transferred = [chain](ServerResponse response) {
        // A failed transfer ends the chain, so the upload is not confirmed without its image.
        if (response.Result != ServerResponse::ServerResult::Completed) {
            Answer(chain, std::move(response));
            return;
        }
        ApiManager::DebugLog(">>> Image upload step 2 completed");
        ConfirmUpload(chain);
    };
    ApiManager::PerformRequest(std::move(request), kUploadMethod, std::move(transferred));
}

void UploadCreated(const std::shared_ptr<UploadChain>& chain, ServerResponse response) {
    if (response.Result != ServerResponse::ServerResult::Completed) {
        Answer(chain, std::move(response));
        return;
    }
    ApiManager::DebugLog(">>> Image upload step 1 completed");
    if (!ReadUploadAnswer(response, *chain)) {
        // The request itself succeeded, so Result still says Completed. It has to be changed
        // before Answer, or the caller would take the unusable reply for a finished upload.
        response.Result = ServerResponse::ServerResult::NetworkError;
        response.Message = "The upload answer holds no \"id\" and \"presigned_url\"";
        ApiManager::DebugLogRequestError("WebRequest Error.\nOriginal method: <" +
                                         std::string(kUploadMethod) + ">\nError: <" +
                                         *response.Message + ">");
        Answer(chain, std::move(response));
        return;
    }
    TransferToStorage(chain);
}

}  // namespace

void ApiManager::UploadImage(std::vector<std::uint8_t> textureBytes, Callback originalCallback) {
    // Shared because the steps run from callbacks that can outlive this call; each callback holds
    // a reference and the last one frees the chain.
    auto chain = std::make_shared<UploadChain>();
    chain->bytes = std::move(textureBytes);
    chain->callback = std::move(originalCallback);
    auto request = NewApiRequest(device::HttpMethod::Post, POSTFIX_UPLOADS);
    request->SetTimeout(kCreateUploadTimeout);
    auto created = [chain](ServerResponse response) { UploadCreated(chain, std::move(response)); };
    PerformRequest(std::move(request), kUploadMethod, std::move(created));
}

void ApiManager::DownloadTexture(const std::string& url, InternalCallback callback) {
    UpdateManager::PerformRoutine(DownloadTextureRoutine(url, std::move(callback)));
}

// The parameters are taken by value so that they live in the coroutine's frame. A reference could
// dangle once DownloadTexture has returned while the download is still awaited.
engine::Routine ApiManager::DownloadTextureRoutine(std::string url, InternalCallback callback) {
    InternalResponse response;
    const std::string address = AddressForLogs(url);
    auto request = std::make_unique<device::HttpRequest>(device::HttpMethod::Get, url);
    AddGeneralHeaders(*request);
    AddImageContentTypeHeader(*request);
    request->SetTimeout(kDownloadTimeout);
    co_await request->Send();

    // Both tests are needed: a lost connection has no useful status, while a reply such as 404
    // arrives over a working connection.
    if (request->result() == device::HttpResult::ConnectionError ||
        request->responseCode() >= 400) {
        // Even a connection failure answers NetworkError here: the cache
        // decides what to show.
        response.Result = InternalResponse::InternalResult::NetworkError;
        const std::string& error = request->error();
        DebugLogRequestError("WebRequest Error.\nURL: <" + address + ">\nError: <" + error + ">" +
                             "\nResult: <" +
                             (IsBadConnectionError(error) ? "TimedOut" : "NetworkError") + ">" +
                             "\nRequest body: <" + ">" + "\nResponse body is null? <" +
                             (request->text().empty() ? "True" : "False") + ">" + "\nTimeStamp: <" +
                             UtcTimeStamp() + ">");
    } else {
        auto texture = std::make_shared<engine::Texture>();
        if (texture->LoadImage(request->text())) {
            response.Result = InternalResponse::InternalResult::Completed;
            response.Data = engine::TexturePtr(std::move(texture));
        } else {
            request->MarkDataProcessingError(texture->error());
            // Kept apart from NetworkError: the download worked, but its bytes could not be read
            // as an image.
            response.Result = InternalResponse::InternalResult::InternalError;
            response.MessageInReadableFormat =
                "Couldn't get Texture data from request download handler!";
            DebugLogRequestError(*response.MessageInReadableFormat +
                                 "\nTarget: LoadImage, Msg: " + texture->error());
        }
    }
    // Frees the request and the downloaded bytes before the callback runs. The response holds its
    // own texture or message, and nothing below may use the request.
    request.reset();
    if (callback)
        callback(std::move(response));
}
