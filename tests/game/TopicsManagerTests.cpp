/*
 * Checks how TopicsManager turns server answers into topic records, cached topic lists and
 * category notifications. A test scripts the loopback server, calls the manager, runs frames until
 * a callback or a record changes, and then counts requests to tell a cached answer from a fetched
 * one. Two stores are observed: a registry of topics keyed by id, and a temporary cache of lists
 * keyed by the category object. The answers must be scripted before the call that needs them, and
 * a count that must not grow is read after some more frames have run.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TopicsFixture.h"
#include "accounts/UserManager.h"
#include "data/UserFullData.h"
#include "game/TopicsManager.h"

namespace {

using TopicList = TopicsManager::TopicList;

class TopicsManagerTest : public TopicsFixture {
protected:
    // Asks for a category's topics and waits for the one answer.
    std::optional<TopicList> LoadTopics(const std::shared_ptr<CategoryData>& category,
                                        const std::string& opponentId = "") {
        std::optional<TopicList> topics;
        // An answer of none is itself an empty optional, so without this flag a failed load would
        // look like one still under way.
        bool answered = false;
        auto callback = [&](std::optional<TopicList> list) {
            topics = std::move(list);
            answered = true;
        };
        // An empty opponent id selects the plain category request; anything else goes through the
        // request made for that opponent.
        if (opponentId.empty())
            TopicsManager::GetTopicsInCategory(category, callback);
        else
            TopicsManager::GetEligibleTopicsInCategoryWithOpponent(opponentId, category, callback);
        // EXPECT is used because the fatal ASSERT macros can't stand in a function that returns a
        // value. On a time-out the test is marked as failed and the caller receives none.
        EXPECT_TRUE(RunUntil([&] { return answered; }));
        return topics;
    }

    static std::vector<std::string> Ids(const TopicList& topics) {
        std::vector<std::string> ids;
        for (const auto& topic : topics)
            ids.push_back(topic->id);
        return ids;
    }

    std::vector<InternalResponse> categoryAnswers;
    // Call it once per test: each call adds another handler, and a second one would record every
    // answer twice. The handler writes into this fixture's vector.
    void ListenToCategories() {
        TopicsManager::OnCategoriesAndTopicsInitialize +=
            [this](InternalResponse response) { categoryAnswers.push_back(std::move(response)); };
    }
};

TEST_F(TopicsManagerTest, AnUnknownIdGivesAStubAtOnceThatTheServerFillsIn) {
    server.Script("GET", "/topics/t1", ServerAnswer::Json(200, TopicJson("t1", "Space").dump()));
    // No frame runs between this call and the checks below, so they see the record before any
    // answer can have filled it.
    auto topic = TopicsManager::GetGeneralTopic("t1");
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->id, "t1");
    EXPECT_TRUE(topic->title.empty());
    EXPECT_FALSE(topic->IsImageDataInitialized());
    int imageReady = 0;
    topic->OnImageDataInitialized += [&imageReady] { ++imageReady; };

    // A second call while the first request runs shares the record and sends nothing.
    EXPECT_EQ(TopicsManager::GetGeneralTopic("t1"), topic);
    ASSERT_TRUE(RunUntil([&] { return topic->IsImageDataInitialized(); }));
    // Gives a wrongly sent second request time to show up before the count is read.
    Settle();

    EXPECT_EQ(server.RequestsTo("GET", "/topics/t1").size(), 1u);
    EXPECT_EQ(topic->title, "Space");
    EXPECT_EQ(imageReady, 1);
    EXPECT_EQ(topic->ImageData()->Url(), PictureUrl("t1"));
    // The flag has to drop once the answer is handled; other tests wait on it to learn that a
    // request is over.
    EXPECT_FALSE(topic->IsRequesting);

    // Filled: asking again sends nothing.
    TopicsManager::GetGeneralTopic("t1");
    Settle();
    EXPECT_EQ(server.RequestsTo("GET", "/topics/t1").size(), 1u);
}

TEST_F(TopicsManagerTest, ATopicRequestThatLosesItsConnectionIsRepeated) {
    ServerAnswer dropped = ServerAnswer::Json(200, TopicJson("t1", "Space").dump());
    dropped.dropConnection = true;
    // The answers are used up in order: two lost connections, then a good one. Three requests in
    // all show that each loss led to one repeat, with no further call from the test.
    server.ScriptSequence(
        "GET", "/topics/t1",
        {dropped, dropped, ServerAnswer::Json(200, TopicJson("t1", "Space").dump())});
    auto topic = TopicsManager::GetGeneralTopic("t1");
    ASSERT_TRUE(RunUntil([&] { return topic->IsImageDataInitialized(); }));
    EXPECT_EQ(topic->title, "Space");
    EXPECT_EQ(server.RequestsTo("GET", "/topics/t1").size(), 3u);
}

TEST_F(TopicsManagerTest, AFailedTopicRequestLeavesTheStubUntilTheIdIsAskedForAgain) {
    server.ScriptSequence("GET", "/topics/t1",
                          {ServerAnswer::Json(404, R"({"error": "not_found"})"),
                           ServerAnswer::Json(200, TopicJson("t1", "Space").dump())});
    auto topic = TopicsManager::GetGeneralTopic("t1");
    ASSERT_TRUE(RunUntil([&] { return !topic->IsRequesting; }));
    Settle();
    // Unlike a lost connection, a 404 is a complete answer and isn't repeated by itself. The
    // second scripted answer stays unused until the id is asked for again.
    EXPECT_EQ(server.RequestsTo("GET", "/topics/t1").size(), 1u);
    EXPECT_FALSE(topic->IsImageDataInitialized());

    // The same record comes back and is filled in place, so holders of the stub see the title
    // without asking for a new pointer.
    EXPECT_EQ(TopicsManager::GetGeneralTopic("t1"), topic);
    ASSERT_TRUE(RunUntil([&] { return topic->IsImageDataInitialized(); }));
    EXPECT_EQ(topic->title, "Space");
}

TEST_F(TopicsManagerTest, AnUnreadableTopicBodyLeavesTheStubUnfilled) {
    // The body is valid JSON but an array rather than an object, so it gets past the parser and
    // fails only when read as a topic. The request must still count as finished.
    server.Script("GET", "/topics/t1", ServerAnswer::Json(200, "[1, 2]"));
    auto topic = TopicsManager::GetGeneralTopic("t1");
    ASSERT_TRUE(RunUntil([&] { return !topic->IsRequesting; }));
    EXPECT_FALSE(topic->IsImageDataInitialized());
    EXPECT_TRUE(log.Contains("Couldn't read the topic with id: t1"));
}

TEST_F(TopicsManagerTest, TopicsOfACategoryComeEligibleFirstInTheServersOrder) {
    server.Script("GET", "/categories/c1/topics",
                  ServerAnswer::Json(200, PageOf(Json::array({
                                              TopicJson("a", "A", false),
                                              TopicJson("b", "B", true),
                                              TopicJson("c", "C", false),
                                              TopicJson("d", "D", true),
                                          }))));
    auto category = Category("c1");
    std::optional<TopicList> topics = LoadTopics(category);
    ASSERT_TRUE(topics);
    // The server sends a, b, c, d with eligible set to false, true, false, true. The eligible b
    // and d move to the front and a and c follow, each pair keeping its relative order.
    EXPECT_EQ(Ids(*topics), (std::vector<std::string>{"b", "d", "a", "c"}));

    // Each listed topic has its image handle and a registry record of its own.
    for (const auto& topic : *topics) {
        SCOPED_TRACE(topic->id);
        EXPECT_TRUE(topic->IsImageDataInitialized());
        auto filed = TopicsManager::GeneralTopics().at(topic->id);
        EXPECT_NE(filed, topic);
        EXPECT_EQ(filed->title, topic->title);
        // The listed topic and its registry record are separate objects, yet they give the same
        // image handle.
        EXPECT_EQ(filed->ImageData(), topic->ImageData());
    }

    // The next call is answered from the cache, inside the call.
    std::optional<TopicList> again;
    TopicsManager::GetTopicsInCategory(category, [&again](auto list) { again = list; });
    ASSERT_TRUE(again);
    // This compares the lists' pointers, so the cache has to hand out the very same topic objects,
    // not equal copies.
    EXPECT_EQ(*again, *topics);
    EXPECT_EQ(server.RequestsTo("GET", "/categories/c1/topics").size(), 1u);
}

TEST_F(TopicsManagerTest, AListedTopicLeavesAnExistingRegistryRecordAsItWas) {
    auto stub = TopicsManager::GetGeneralTopic("a");
    // The stub's own request must be over before the title is set, or its answer could still
    // arrive and touch the record while the test compares it.
    ASSERT_TRUE(RunUntil([&] { return !stub->IsRequesting; }));  // the default answer is {}
    stub->title = "As filed";
    auto image = stub->ImageData();
    server.Script("GET", "/categories/c1/topics",
                  ServerAnswer::Json(200, PageOf(Json::array({TopicJson("a", "Listed")}))));
    std::optional<TopicList> topics = LoadTopics(Category("c1"));
    ASSERT_TRUE(topics);
    EXPECT_EQ(TopicsManager::GeneralTopics().at("a"), stub);
    EXPECT_EQ(stub->title, "As filed");
    EXPECT_EQ(stub->ImageData(), image);
    // The listed topic carries the title from the page, although the registry record with the same
    // id keeps "As filed".
    EXPECT_EQ(topics->front()->title, "Listed");
}

TEST_F(TopicsManagerTest, TheCacheIsKeyedByTheCategoryAloneAndEmptiedByACategoriesRequest) {
    // The placeholders match any opponent and category. This endpoint lists the topic as not
    // eligible and the plain one as eligible, so the two lists can be told apart.
    server.Script("GET", "/users/{id}/categories/{cat}/topics",
                  ServerAnswer::Json(200, PageOf(Json::array({TopicJson("a", "A", false)}))));
    server.Script("GET", "/categories/c1/topics",
                  ServerAnswer::Json(200, PageOf(Json::array({TopicJson("a", "A", true)}))));
    server.Script("GET", "/categories",
                  ServerAnswer::Json(200, PageOf(Json::array({{{"id", "c1"}, {"title", "S"}}}))));
    // One object is kept for the whole test because the cache compares the category object, not
    // its id.
    auto category = Category("c1");

    std::optional<TopicList> withA = LoadTopics(category, "opponent-a");
    ASSERT_TRUE(withA);
    EXPECT_EQ(server.RequestsTo("GET", "/users/opponent-a/categories/c1/topics").size(), 1u);
    // Another opponent, or none, for the same category object: the cached list.
    EXPECT_EQ(LoadTopics(category, "opponent-b"), withA);
    EXPECT_EQ(LoadTopics(category), withA);
    // Three loads have been answered by now, but only the first one went to the server.
    EXPECT_EQ(server.requestCount(), 1u);

    // An equal category that is another object is not in the cache.
    LoadTopics(Category("c1"));
    // This is the first plain request: the earlier load without an opponent was answered from the
    // cache.
    EXPECT_EQ(server.RequestsTo("GET", "/categories/c1/topics").size(), 1u);

    ListenToCategories();
    // The cache is checked right after this call, with no frame in between, so it has to be
    // emptied when the request is made and not when its answer arrives.
    TopicsManager::GetCategories();
    EXPECT_TRUE(TopicsManager::TempTopicsInCategoryDictionary().empty());
    // The cached topics lost their image handles with the cache.
    EXPECT_FALSE(withA->front()->IsImageDataInitialized());
    ASSERT_TRUE(RunUntil([&] { return !categoryAnswers.empty(); }));
    LoadTopics(category);
    // One request came from the equal but separate category object, the other from the original
    // object after the cache was emptied.
    EXPECT_EQ(server.RequestsTo("GET", "/categories/c1/topics").size(), 2u);
}

TEST_F(TopicsManagerTest, TwoRequestsForOneCategoryBothAnswerWithTheCachedList) {
    server.Script("GET", "/categories/c1/topics",
                  ServerAnswer::Json(200, PageOf(Json::array({TopicJson("a", "A")}))));
    auto category = Category("c1");
    std::vector<TopicList> answers;
    auto callback = [&answers](std::optional<TopicList> list) { answers.push_back(*list); };
    // Both calls are made before any frame runs, so neither finds a cached list and both send a
    // request.
    TopicsManager::GetTopicsInCategory(category, callback);
    TopicsManager::GetTopicsInCategory(category, callback);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(server.RequestsTo("GET", "/categories/c1/topics").size(), 2u);
    // The second answer found the category cached and kept the first list.
    EXPECT_EQ(answers[0], answers[1]);
    // The cache holds the list that the first answer brought, and the second callback received
    // that list instead of one built from its own answer.
    EXPECT_EQ(TopicsManager::TempTopicsInCategoryDictionary().at(category), answers[0]);
}

TEST_F(TopicsManagerTest, FailedOrUnreadableTopicsAnswerNoneAndAreAskedForAgain) {
    // A null logged text means that the case makes no claim about the log. An empty opponent
    // selects the plain endpoint, as in LoadTopics.
    struct Case {
        const char* name;
        ServerAnswer answer;
        std::string opponent;
        const char* logged;
    };
    const Case cases[] = {
        {"server error", ServerAnswer::Json(500, R"({"error": "boom"})"), "", nullptr},
        {"not a page", ServerAnswer::Json(200, "[]"), "", "parsing topics in categoryData: c1"},
        {"not a page, with opponent", ServerAnswer::Json(200, "\"text\""), "op",
         "InternalError occured on parsing eligible topics in categoryData: c1 with opponent: op. "
         "InternalError: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        // Both endpoints get the same answer, so a case works whichever of them its opponent field
        // leads to.
        server.Script("GET", "/categories/c1/topics", c.answer);
        server.Script("GET", "/users/op/categories/c1/topics", c.answer);
        auto category = Category("c1");
        EXPECT_FALSE(LoadTopics(category, c.opponent));
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // A failure must not be cached as an empty list. The second load sends its own request,
        // which makes two per case because the log was cleared at the start of the case.
        EXPECT_FALSE(LoadTopics(category, c.opponent));
        EXPECT_EQ(server.requestCount(), 2u);
    }
}

TEST_F(TopicsManagerTest, CategoriesReachEverySubscriberOncePerRequest) {
    ServerAnswer slow = ServerAnswer::Json(200, PageOf(Json::array({
                                                    {{"id", "c2"}, {"title", "History"}},
                                                    {{"id", "c1"}, {"title", "Science"}},
                                                })));
    // The delay keeps the first request running while the second call is made.
    slow.delaySeconds = 0.2;
    server.Script("GET", "/categories", slow);
    ListenToCategories();
    int otherListener = 0;
    TopicsManager::OnCategoriesAndTopicsInitialize +=
        [&otherListener](InternalResponse) { ++otherListener; };

    TopicsManager::GetCategories();
    EXPECT_TRUE(TopicsManager::IsRequestingCategories());
    TopicsManager::GetCategories();  // runs already: nothing sent, nothing raised
    ASSERT_TRUE(RunUntil([&] { return !categoryAnswers.empty(); }));
    // The default 0.3 seconds outlasts the 0.2 second delay, so a second notification would have
    // arrived before the counts are read.
    Settle();

    EXPECT_EQ(server.RequestsTo("GET", "/categories").size(), 1u);
    ASSERT_EQ(categoryAnswers.size(), 1u);
    EXPECT_EQ(otherListener, 1);
    EXPECT_FALSE(TopicsManager::IsRequestingCategories());
    const InternalResponse& answer = categoryAnswers.front();
    EXPECT_EQ(answer.Result, Internal::Completed);
    // The cast needs exactly this type and throws on any other, so subscribers depend on the
    // payload staying a vector of shared category pointers.
    auto categories = std::any_cast<std::vector<std::shared_ptr<CategoryData>>>(answer.Data);
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0]->id, "c2");
    EXPECT_EQ(categories[1]->title, "Science");
    EXPECT_EQ(answer.ServerResponse.Result, ServerResponse::ServerResult::Completed);
    EXPECT_TRUE(log.Contains("Quiz Manager :: GetCategories. IsRequestingCategories: True"));
}

TEST_F(TopicsManagerTest, FailedCategoriesStillReachTheSubscribers) {
    struct Case {
        const char* name;
        ServerAnswer answer;
        Internal expected;
        std::string message;
    };
    const Case cases[] = {
        {"server error", ServerAnswer::Json(404, R"({"error": "gone"})"), Internal::NetworkError,
         R"({"error": "gone"})"},
        {"not a page", ServerAnswer::Json(200, "[]"), Internal::InternalError,
         "Couldn't parse categories data: "},
    };
    // Subscribed once outside the loop, since the handler stays on for all cases.
    ListenToCategories();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied first, because the wait below would otherwise end at once on the answer of the
        // previous case.
        categoryAnswers.clear();
        server.Script("GET", "/categories", c.answer);
        TopicsManager::GetCategories();
        ASSERT_TRUE(RunUntil([&] { return !categoryAnswers.empty(); }));
        EXPECT_EQ(categoryAnswers.front().Result, c.expected);
        // rfind at position 0 returns 0 only if the message starts with the expected text, which
        // leaves room for parser details after it. A missing message becomes an empty string and
        // fails the check.
        EXPECT_EQ(categoryAnswers.front().MessageInReadableFormat.value_or("").rfind(c.message, 0),
                  0u);
        EXPECT_FALSE(TopicsManager::IsRequestingCategories());
    }
}

TEST_F(TopicsManagerTest, SignOutEmptiesTheRegistryAndSignInLeavesIt) {
    server.Script("GET", "/topics/t1", ServerAnswer::Json(200, TopicJson("t1", "Space").dump()));
    auto topic = TopicsManager::GetGeneralTopic("t1");
    ASSERT_TRUE(RunUntil([&] { return topic->IsImageDataInitialized(); }));

    // The event is raised directly, without a real sign-in, so only the manager's reaction to it
    // is exercised.
    UserManager::OnUserAuthChange.Invoke(UserManager::PlayerData(), true);
    EXPECT_EQ(TopicsManager::GeneralTopics().size(), 1u);
    EXPECT_TRUE(topic->IsImageDataInitialized());

    UserManager::OnUserAuthChange.Invoke(nullptr, false);
    EXPECT_TRUE(TopicsManager::GeneralTopics().empty());
    EXPECT_FALSE(topic->IsImageDataInitialized());
    // The old record is still held here, so its address can't be reused and a different pointer
    // proves that a new record was made.
    EXPECT_NE(TopicsManager::GetGeneralTopic("t1"), topic);
    // The call above started a request for the new stub; this lets it end before the fixture is
    // torn down.
    Settle();
}

TEST_F(TopicsManagerTest, TheFirstGameTopicIsTheRegistryRecordOfItsFixedId) {
    auto topic = TopicsManager::DefaultFirstGameTopic();
    EXPECT_EQ(topic->id, "59bac81d-b1f3-4de5-9c28-21bb8432f2a9");
    // Looking the id up must give the same object, so the first game's topic shares its state with
    // everyone else who asks for that id.
    EXPECT_EQ(TopicsManager::GetGeneralTopic(topic->id), topic);
    Settle();
}

}  // namespace
