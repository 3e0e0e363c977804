/*
 * Puts a signed-in world on a loopback server before a test body runs, and builds the JSON pages
 * and PNG bodies that the topic tests script on that server. A topic's JSON and its served picture
 * use the same path for the same id, so the address in image_square leads to the PNG. The UI
 * variant adds a root canvas after the base constructor has finished.
 */
#include "TopicsFixture.h"

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/UpdateManager.h"
#include "data/UserFullData.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "toolkit/Canvas.h"
#include "toolkit/RectTransform.h"

TopicsFixture::TopicsFixture() {
    server.TrustInClient();
    ApiManager::SetApiUrl(server.baseUrl());
    engine::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    auto player = std::make_shared<UserFullData>();
    player->user = std::make_shared<UserData>();
    player->user->id = "me";
    player->access_token = "acc-tok";
    UserManager::set_PlayerData(player);
    // The player is already set when this first frame runs, so code started by it sees a signed-in
    // user.
    world.RunFrames(1);
}

Json TopicsFixture::TopicJson(const std::string& id, const std::string& title, bool eligible,
                              const std::string& categoryId) const {
    return {{"id", id},
            {"title", title},
            {"category_id", categoryId},
            {"image_square", PictureUrl(id)},
            {"eligible", eligible}};
}

std::string TopicsFixture::PictureUrl(const std::string& topicId) const {
    return server.baseUrl() + "/img/topics/" + topicId + ".png";
}

void TopicsFixture::ServePicture(const std::string& topicId, engine::Color color) {
    std::vector<std::uint8_t> encoded = engine::Texture(4, 4, color).EncodeToPNG();
    ServerAnswer answer;
    answer.contentType = "image/png";
    // Copied by range because PNG data contains zero bytes, which would cut a C string short.
    answer.body.assign(encoded.begin(), encoded.end());
    server.Script("GET", "/img/topics/" + topicId + ".png", answer);
}

std::string TopicsFixture::PageOf(const Json& items) {
    // The counters are fixed: 25 items would still be announced as page 1 of 1.
    Json page = {{"page", 1}, {"per_page", 20}, {"pages", 1}, {"items", items}};
    return page.dump();
}

std::shared_ptr<CategoryData> TopicsFixture::Category(const std::string& id,
                                                      const std::string& title) {
    auto category = std::make_shared<CategoryData>();
    category->id = id;
    category->title = title;
    return category;
}

TopicsUiFixture::TopicsUiFixture() {
    canvas = toolkit::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<toolkit::Canvas>();
}
