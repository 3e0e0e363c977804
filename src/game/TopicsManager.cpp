/*
 * Fetches categories and topics from the server, parses the JSON answers and keeps shared topic
 * records in one static catalogue. A category's topics go through RequestTopicsOf, which answers
 * from the cache or sends a request whose answer is parsed, sorted, registered and cached before
 * the callback runs. A single topic asked for by id is handed out at once, if need be as a stub
 * that is filled in place later. Categories come back through a broadcast event instead of a
 * callback. Asking for them empties the per-category cache, while a sign-out empties the records
 * kept by id.
 */
#include "game/TopicsManager.h"

#include <algorithm>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "data/CategoryPage.h"
#include "data/ImageDataManager.h"
#include "data/JsonRecord.h"
#include "data/TopicPage.h"
#include "data/UserFullData.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"

engine::Event<InternalResponse> TopicsManager::OnCategoriesAndTopicsInitialize;

namespace {

engine::StaticReset resetEvents{[] { TopicsManager::OnCategoriesAndTopicsInitialize.Clear(); }};

using Result = ServerResponse::ServerResult;
using Internal = InternalResponse::InternalResult;
using TopicList = TopicsManager::TopicList;

constexpr const char* kSampleTopicJson = R"({
  "id": "00000000-0000-4000-8000-000000000001",
  "title": "Sample topic",
  "category_id": "00000000-0000-4000-8000-000000000002",
  "image_square": "",
  "number_of_questions": 100,
  "completion_percentage": 40,
  "eligible": true
})";

struct Catalogue {
    // Records by topic id. Some may be stubs that hold nothing but the id until their answer
    // arrives.
    TopicsManager::TopicRegistry generalTopics;
    // The key is the shared pointer, so a lookup matches the same category object, not another one
    // with an equal id.
    std::map<TopicsManager::CategoryPtr, TopicList> topicsInCategory;
    std::shared_ptr<TopicData> sampleTopic;
    std::shared_ptr<TopicData> sampleHistoryTopic;
    bool requestingCategories = false;
    bool subscribed = false;
};

Catalogue& Topics() {
    static Catalogue catalogue;
    static engine::StaticReset reset{[] { catalogue = Catalogue(); }};
    // The sign-in broadcast is static state of its own, reset with ours.
    if (!catalogue.subscribed) {
        // A reset puts this flag back to false along with the rest, so the first call after it
        // subscribes again.
        catalogue.subscribed = true;
        UserManager::OnUserAuthChange += &TopicsManager::UserAuthChanged;
    }
    return catalogue;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Eligible topics first, each half in the server's order.
TopicList EligibleFirst(TopicList topics) {
    // The partition is stable: topics A, B, C, D with only B and D eligible come out as B, D, A,
    // C. A null entry counts as not eligible.
    std::stable_partition(topics.begin(), topics.end(), [](const std::shared_ptr<TopicData>& t) {
        return t && t->eligible;
    });
    return topics;
}

// No value means the category was never cached. An empty list is a hit, so a category without
// topics isn't requested again.
std::optional<TopicList> Cached(const TopicsManager::CategoryPtr& category) {
    auto& cache = Topics().topicsInCategory;
    auto found = cache.find(category);
    if (found == cache.end())
        return std::nullopt;
    return found->second;
}

// Reads a topics page, registers its topics and caches them under the
// category. Throws JsonReadError when the body is not a page.
TopicList ReadAndCache(const TopicsManager::CategoryPtr& category, const std::string& body) {
    auto page = JsonRecord::Parse<TopicPage>(body);
    TopicList topics;
    for (const std::shared_ptr<TopicData>& topic : page->items) {
        if (!topic)
            continue;
        TopicsManager::RegisterTopicData(topic);
        topics.push_back(topic);
    }
    topics = EligibleFirst(std::move(topics));
    // The cache is written last, so a body that fails to parse leaves no entry and the next call
    // asks the server again.
    Topics().topicsInCategory[category] = topics;
    return topics;
}

void TopicsAnswered(const TopicsManager::CategoryPtr& category, const std::string& opponentId,
                    const TopicsManager::TopicsCallback& callback, const ServerResponse& answer) {
    // Stays without a value when the request or the parsing fails, which lets the callback tell a
    // failure from an empty list.
    std::optional<TopicList> topics;
    if (answer.Result == Result::Completed) {
        // Another request for the category may have filled the cache meanwhile.
        topics = Cached(category);
        if (!topics) {
            try {
                topics = ReadAndCache(category, answer.Data.value_or(""));
            } catch (const std::exception& error) {
                std::string text = "InternalError occured on parsing ";
                text += opponentId.empty() ? "topics in categoryData: " + category->id
                                           : "eligible topics in categoryData: " + category->id +
                                                 " with opponent: " + opponentId;
                engine::Debug::LogError(text + ". InternalError: " + error.what());
            }
        }
    }
    if (callback)
        callback(std::move(topics));
}

void RequestTopicsOf(const std::string& opponentId, const TopicsManager::CategoryPtr& category,
                     TopicsManager::TopicsCallback callback) {
    if (!category) {
        if (callback)
            callback(std::nullopt);
        return;
    }
    // On a hit the callback runs before this function returns, so callers must be ready for it
    // during their own call.
    if (std::optional<TopicList> cached = Cached(category)) {
        if (callback)
            callback(std::move(cached));
        return;
    }
    // Category and opponent id are captured by copy, which keeps them valid until the answer
    // comes.
    auto answered = [category, opponentId, callback](ServerResponse answer) {
        TopicsAnswered(category, opponentId, callback, answer);
    };
    if (opponentId.empty())
        ApiManager::RequestTopics(category->id, answered);
    else
        ApiManager::RequestEligibleTopicsInCategory(opponentId, category->id, answered);
}

void TopicAnswered(const std::shared_ptr<TopicData>& topic, const ServerResponse& answer) {
    // Cleared before anything else, because TryRequestTopic ignores a topic still marked as
    // requesting and the retry after a timeout would do nothing.
    topic->IsRequesting = false;
    if (answer.Result == Result::TimedOut) {
        TopicsManager::TryRequestTopic(topic);
        return;
    }
    // A record that got its image data while the request was running keeps its contents, and this
    // answer is dropped.
    if (answer.Result != Result::Completed || topic->IsImageDataInitialized())
        return;
    try {
        // Fills the existing object, so those who already hold the stub see the data without
        // fetching a new pointer.
        JsonRecord::PopulateFromText(answer.Data.value_or(""), *topic);
    } catch (const std::exception& error) {
        engine::Debug::LogError("Couldn't read the topic with id: " + topic->id +
                                ". Error: " + error.what());
        return;
    }
    TopicsManager::RegisterTopicData(topic);
}

}  // namespace

const TopicsManager::TopicRegistry& TopicsManager::GeneralTopics() {
    return Topics().generalTopics;
}

const std::map<TopicsManager::CategoryPtr, TopicList>&
TopicsManager::TempTopicsInCategoryDictionary() {
    return Topics().topicsInCategory;
}

bool TopicsManager::IsRequestingCategories() {
    return Topics().requestingCategories;
}

void TopicsManager::GetCategories() {
    Catalogue& state = Topics();
    DebugLog(std::string("GetCategories. IsRequestingCategories: ") +
             BoolText(state.requestingCategories));
    // The running request's answer reaches every subscriber.
    if (state.requestingCategories)
        return;
    state.requestingCategories = true;
    // Cached topics are disposed before the request goes out, so holders of those shared records
    // are affected too, even if the request then fails.
    DisposeTempTopicsCollection();
    ApiManager::RequestCategories([](ServerResponse answer) {
        // Cleared before the broadcast, so a listener may call GetCategories again from its
        // handler.
        Topics().requestingCategories = false;
        InternalResponse response;
        response.ServerResponse = answer;
        if (answer.Result == Result::Completed) {
            try {
                auto page = JsonRecord::Parse<CategoryPage>(answer.Data.value_or(""));
                std::vector<CategoryPtr> categories;
                for (CategoryPtr& category : page->items) {
                    if (category)
                        categories.push_back(std::move(category));
                }
                response.Result = Internal::Completed;
                response.Data = std::move(categories);
            } catch (const std::exception& error) {
                // Listeners wait for this answer: they hear of the failure.
                response.Result = Internal::InternalError;
                response.MessageInReadableFormat =
                    std::string("Couldn't parse categories data: ") + error.what();
                engine::Debug::LogError(*response.MessageInReadableFormat);
            }
        } else {
            // Any result other than Completed ends here, a timeout included; unlike a single
            // topic, categories are not requested again automatically.
            response.Result = Internal::NetworkError;
            response.MessageInReadableFormat = answer.Data.value_or("");
        }
        OnCategoriesAndTopicsInitialize.Invoke(response);
    });
}

void TopicsManager::GetTopicsInCategory(const CategoryPtr& category, TopicsCallback callback) {
    RequestTopicsOf("", category, std::move(callback));
}

void TopicsManager::GetEligibleTopicsInCategoryWithOpponent(const std::string& opponentId,
                                                            const CategoryPtr& category,
                                                            TopicsCallback callback) {
    RequestTopicsOf(opponentId, category, std::move(callback));
}

std::shared_ptr<TopicData> TopicsManager::GetGeneralTopic(const std::string& id) {
    // For a new id this files a null pointer, which is replaced by a stub at once. A known id
    // returns the record already filed.
    auto [filed, added] = Topics().generalTopics.try_emplace(id);
    if (added) {
        filed->second = std::make_shared<TopicData>();
        filed->second->id = id;
    }
    // Runs for known records too, so a stub whose earlier request failed gets another try the next
    // time it is asked for.
    TryRequestTopic(filed->second);
    return filed->second;
}

void TopicsManager::TryRequestTopic(const std::shared_ptr<TopicData>& topic) {
    if (!topic || topic->IsImageDataInitialized() || topic->IsRequesting)
        return;
    topic->IsRequesting = true;
    // The lambda shares ownership of the topic, so the record outlives a registry cleared before
    // the answer arrives.
    ApiManager::RequestTopic(topic->id,
                             [topic](ServerResponse answer) { TopicAnswered(topic, answer); });
}

void TopicsManager::RegisterTopicData(const std::shared_ptr<TopicData>& topic) {
    if (!topic)
        return;
    ImageDataManager::RegisterData(*topic);
    auto& topics = Topics().generalTopics;
    // The first record filed under an id stays, so pointers handed out earlier and the registry
    // keep referring to the same object.
    if (topics.contains(topic->id))
        return;
    // The registry gets a record of its own with only id, title and image data. Eligibility and
    // completion are left out, and disposing the cached topic doesn't call Dispose on this one.
    auto filed = std::make_shared<TopicData>();
    filed->id = topic->id;
    filed->title = topic->title;
    filed->InitializeImageData(topic->ImageData());
    topics[topic->id] = filed;
}

std::shared_ptr<TopicData> TopicsManager::DefaultFirstGameTopic() {
    return GetGeneralTopic(DEFAULT_FIRST_GAME_TOPIC_ID);
}

std::shared_ptr<TopicData> TopicsManager::SampleTopicData() {
    Catalogue& state = Topics();
    if (!state.sampleTopic)
        state.sampleTopic = JsonRecord::Parse<TopicData>(kSampleTopicJson);
    return state.sampleTopic;
}

// Parsed from the same text as SampleTopicData but kept as a second object, so a change to one
// sample doesn't show in the other.
std::shared_ptr<TopicData> TopicsManager::SampleHistoryTopicData() {
    Catalogue& state = Topics();
    if (!state.sampleHistoryTopic)
        state.sampleHistoryTopic = JsonRecord::Parse<TopicData>(kSampleTopicJson);
    return state.sampleHistoryTopic;
}

void TopicsManager::DisposeTempTopicsCollection() {
    auto& cache = Topics().topicsInCategory;
    for (auto& [category, topics] : cache) {
        // Each record is disposed before the lists let go of it, since other owners may keep it
        // alive after the cache is empty.
        for (const std::shared_ptr<TopicData>& topic : topics) {
            if (topic)
                topic->Dispose();
        }
        topics.clear();
    }
    cache.clear();
}

void TopicsManager::Dispose() {
    Catalogue& state = Topics();
    for (auto& [id, topic] : state.generalTopics) {
        if (topic)
            topic->Dispose();
    }
    state.generalTopics.clear();
    state.requestingCategories = false;
}

// Only the flag matters here: signing in leaves the records alone.
void TopicsManager::UserAuthChanged(std::shared_ptr<UserFullData>, bool signedIn) {
    if (!signedIn)
        Dispose();
}

void TopicsManager::DebugLog(const std::string& text) {
    engine::Debug::Log("Quiz Manager :: " + text);
}
