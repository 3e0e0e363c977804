#pragma once

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "api/InternalResponse.h"
#include "core/Singleton.h"
#include "data/CategoryData.h"
#include "data/TopicData.h"
#include "engine/Event.h"

class UserFullData;

// The quiz catalogue on the client: the categories, the topics of a category
// (all of them, or as the server rates them against one opponent), and the
// general registry of one shared TopicData per topic id, to which games,
// tournaments, statistics and push messages point. A record known only by
// its id is filled in from the server in the background. The whole interface
// is static; the state is made on first use, which also hooks the sign-out.
class TopicsManager : public Singleton<TopicsManager> {
public:
    using TopicList = std::vector<std::shared_ptr<TopicData>>;
    // One shared record per topic id. Hashed: every game read resolves its
    // topic here, so a large overview looks up as many ids as it has games.
    using TopicRegistry = std::unordered_map<std::string, std::shared_ptr<TopicData>>;
    // A category's topics, eligible ones first; none when they could not be loaded.
    using TopicsCallback = std::function<void(std::optional<TopicList>)>;
    using CategoryPtr = std::shared_ptr<CategoryData>;

    // A save-game key prefix kept for stored topics; nothing stores under it yet.
    static constexpr const char* TOPICS_SAVE_PREFIX = "topics/";
    static constexpr const char* DEFAULT_FIRST_GAME_TOPIC_ID =
        "59bac81d-b1f3-4de5-9c28-21bb8432f2a9";

    // Requests the category list; every request's answer reaches the
    // subscribers of OnCategoriesAndTopicsInitialize (data: the categories as
    // a std::vector<CategoryPtr>). A call while one runs sends nothing.
    static void GetCategories();
    static void GetTopicsInCategory(const CategoryPtr& category, TopicsCallback callback);
    static void GetEligibleTopicsInCategoryWithOpponent(const std::string& opponentId,
                                                        const CategoryPtr& category,
                                                        TopicsCallback callback);

    // The registry's record for the id, never none: a new record holding only
    // the id is filed when there is none. Fills the record in the background.
    static std::shared_ptr<TopicData> GetGeneralTopic(const std::string& id);
    // Fetches the record's details unless it has its image or is being fetched.
    static void TryRequestTopic(const std::shared_ptr<TopicData>& topic);
    // Attaches the topic's shared image handle; files a record with the same
    // id, title and handle when the registry has none for the id.
    static void RegisterTopicData(const std::shared_ptr<TopicData>& topic);

    // The topic of the player's first game.
    static std::shared_ptr<TopicData> DefaultFirstGameTopic();
    // Developer samples read from a fixed record.
    static std::shared_ptr<TopicData> SampleTopicData();
    static std::shared_ptr<TopicData> SampleHistoryTopicData();

    // Empties the per-category cache, dropping its topics' image handles.
    static void DisposeTempTopicsCollection();
    // Empties the general registry.
    static void Dispose();
    static void UserAuthChanged(std::shared_ptr<UserFullData> player, bool signedIn);

    // "Quiz Manager :: " + text; these lines are always written.
    static void DebugLog(const std::string& text);

    static const TopicRegistry& GeneralTopics();
    // The topics of each category loaded since the categories were last
    // requested, keyed by the category object itself.
    static const std::map<CategoryPtr, TopicList>& TempTopicsInCategoryDictionary();
    static bool IsRequestingCategories();

    static engine::Event<InternalResponse> OnCategoriesAndTopicsInitialize;
};
