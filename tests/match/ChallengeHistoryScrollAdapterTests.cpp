/*
 * Builds the challenge history list in a small test scene and runs its frames to see how rows are
 * sized, recycled, inserted and removed. Rows come in several kinds, each with its own template
 * and height, so a recycled row must go to an item of its own kind. In both tests the templates
 * are set first, then Init is called, then SetData, and the world's frames run before the bound
 * rows are inspected. The second test uses the animated list, whose changes take time and can
 * interrupt one another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ChallengeHistoryAnswerData.h"
#include "data/ChallengeHistoryCorrectAnswerData.h"
#include "data/ChallengeHistoryQuestionData.h"
#include "data/ChallengeHistoryReportData.h"
#include "engine/GameObject.h"
#include "match/ChallengeHistoryAnswerUiItem.h"
#include "match/ChallengeHistoryCorrectAnswerUiItem.h"
#include "match/ChallengeHistoryQuestionUiItem.h"
#include "match/ChallengeHistoryReportUiItem.h"
#include "match/ChallengeHistoryScrollAdapter.h"
#include "match/ChallengeHistoryScrollAdapterAnimated.h"
#include "support/TestWorld.h"
#include "toolkit/Canvas.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"

namespace {

using RowPtr = ChallengeHistoryScrollAdapter::RowPtr;
using toolkit::RectTransform;

// Returns a factory the list can call whenever it needs another row of this kind. The name is
// captured as a pointer, so it should be a literal or otherwise outlive the list.
template <typename View>
toolkit::RowTemplate RowOf(const char* name, float height) {
    return [=](engine::GameObject* parent) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->set_sizeDelta({600, height});
        rt->gameObject()->template AddComponent<View>();
        return rt->gameObject();
    };
}

std::shared_ptr<ChallengeHistoryAnswerData> Answer(bool isPlayer, bool correct) {
    auto row = std::make_shared<ChallengeHistoryAnswerData>();
    row->IsPlayer = isPlayer;
    row->IsCorrect = correct;
    row->Title = isPlayer ? "mine" : "theirs";
    return row;
}

// A question's rows as the replay builds them: question, both answers, the
// correct answer when both missed, and the report row.
std::vector<RowPtr> QuestionRows(const std::string& title, bool bothMissed) {
    // Gives four rows when the player was right and five when both missed, with the report row
    // last in either case.
    std::vector<RowPtr> rows;
    auto question = std::make_shared<ChallengeHistoryQuestionData>();
    question->Title = title;
    rows.push_back(question);
    rows.push_back(Answer(true, !bothMissed));
    rows.push_back(Answer(false, false));
    if (bothMissed)
        rows.push_back(std::make_shared<ChallengeHistoryCorrectAnswerData>());
    rows.push_back(std::make_shared<ChallengeHistoryReportData>());
    return rows;
}

class ChallengeHistoryListTest : public testsupport::WorldTest {
protected:
    // Puts the list on a viewport under a canvas. The viewport is 500 high while even the shortest
    // question takes 240 + 165 + 165 + 90 = 660, so the rows do not all fit. The image is what
    // SetInteraction switches on and off.
    template <typename List>
    List* MakeList() {
        RectTransform* canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<toolkit::Canvas>();
        RectTransform* viewport = RectTransform::Create("Questions", canvas->gameObject());
        viewport->set_sizeDelta({600, 500});
        viewport->gameObject()->AddComponent<toolkit::Image>();
        return viewport->gameObject()->AddComponent<List>();
    }
    // The two answer templates share a view class and a height and differ in name, but they serve
    // separate kinds of row.
    static void SetTemplates(ChallengeHistoryScrollAdapter& list) {
        list.questionTemplate = RowOf<ChallengeHistoryQuestionUiItem>("Question", 240);
        list.playerTemplate = RowOf<ChallengeHistoryAnswerUiItem>("PlayerAnswer", 165);
        list.opponentTemplate = RowOf<ChallengeHistoryAnswerUiItem>("OpponentAnswer", 165);
        list.correctAnswerTemplate = RowOf<ChallengeHistoryCorrectAnswerUiItem>("Correct", 285);
        list.reportTemplate = RowOf<ChallengeHistoryReportUiItem>("Report", 90);
    }

    // Every bound row's view shows its own item, in a row made for its kind.
    static void ExpectRowsOfTheirKind(const ChallengeHistoryScrollAdapter& list) {
        // Looks at the rows bound at this moment, so it has to be called again after each scroll
        // or change.
        for (toolkit::ViewsHolder* holder : list.boundHolders()) {
            auto* rowHolder = static_cast<ChallengeHistoryScrollAdapter::BaseViewHolder*>(holder);
            const RowPtr& row = list.Rows()[static_cast<std::size_t>(holder->itemIndex)];
            EXPECT_TRUE(rowHolder->Accepts(*row)) << "item " << holder->itemIndex;
            ASSERT_NE(rowHolder->view, nullptr);
            // Compares pointers: the view must show this very item, not one with equal contents.
            EXPECT_EQ(rowHolder->view->Data, row) << "item " << holder->itemIndex;
        }
    }
};

TEST_F(ChallengeHistoryListTest, RowsTakeTheirKindsSizeAndOnlyHoldersOfTheirKind) {
    auto* list = MakeList<ChallengeHistoryScrollAdapter>();
    SetTemplates(*list);
    list->Init();
    std::vector<RowPtr> rows;
    // Odd questions are missed by both, so groups of four and five rows alternate: 3 x 4 + 3 x 5 =
    // 27 rows in all.
    for (int q = 0; q < 6; ++q) {
        std::vector<RowPtr> more = QuestionRows("Q" + std::to_string(q), q % 2 == 1);
        rows.insert(rows.end(), more.begin(), more.end());
    }
    list->SetData(rows);
    world.RunFrames(2);

    // Q0 gives the first four sizes and Q1 the other five, with the correct answer's 285 before
    // its report row.
    const std::vector<float> firstTwoQuestions = {240, 165, 165, 90, 240, 165, 165, 285, 90};
    for (std::size_t i = 0; i < firstTwoQuestions.size(); ++i)
        EXPECT_FLOAT_EQ(list->itemSize(static_cast<int>(i)), firstTwoQuestions[i]) << "item " << i;
    ExpectRowsOfTheirKind(*list);

    // Scrolling through recycles rows only into rows of the same kind.
    for (int frame = 0; frame < 60; ++frame) {
        // Sixty steps of 97 make 5820. The rows add up to 3 x 660 + 3 x 945 = 4815, so the scroll
        // reaches the end with room to spare, while each step is small enough that every row
        // passes through the viewport.
        list->ScrollBy(97);
        world.RunFrames(1);
        ExpectRowsOfTheirKind(*list);
    }
    EXPECT_EQ(list->lastVisibleItemIndex(), list->itemsCount() - 1);

    list->SetInteraction(false);
    EXPECT_FALSE(list->gameObject()->GetComponent<toolkit::Image>()->raycastTarget());
    list->SetInteraction(true);
    EXPECT_TRUE(list->gameObject()->GetComponent<toolkit::Image>()->raycastTarget());

    list->Dispose();
    world.RunFrames(1);
    EXPECT_EQ(list->itemsCount(), 0);
    EXPECT_TRUE(list->boundHolders().empty());
}

TEST_F(ChallengeHistoryListTest, AnimatedInsertGrowsTheRowAndRemovalTakesItAway) {
    auto* list = MakeList<ChallengeHistoryScrollAdapterAnimated>();
    // The animated list takes its templates through myParams and not as members of its own, so
    // SetTemplates does not fit it.
    list->myParams.questionTemplate = RowOf<ChallengeHistoryQuestionUiItem>("Question", 240);
    list->myParams.playerTemplate = RowOf<ChallengeHistoryAnswerUiItem>("PlayerAnswer", 165);
    list->myParams.opponentTemplate = RowOf<ChallengeHistoryAnswerUiItem>("OpponentAnswer", 165);
    list->myParams.correctAnswerTemplate =
        RowOf<ChallengeHistoryCorrectAnswerUiItem>("Correct", 285);
    list->myParams.reportTemplate = RowOf<ChallengeHistoryReportUiItem>("Report", 90);
    list->Init();
    const std::vector<RowPtr> original = QuestionRows("Q0", false);
    list->SetData(original);
    world.RunFrames(1);
    ASSERT_EQ(list->itemsCount(), 4);

    auto inserted = std::make_shared<ChallengeHistoryCorrectAnswerData>();
    // Index 3 is where the report row stands, so the new row goes in before it and the report
    // moves to index 4.
    list->InsertRow(3, inserted);
    EXPECT_EQ(list->itemsCount(), 5);
    // The row counts at once but starts almost flat, at 0.1 and not at zero.
    EXPECT_NEAR(list->itemSize(3), 0.1, 1e-3);
    // Partway through the growth. The bounds are wide because the exact amount depends on how the
    // frames fall.
    world.RunFor(0.25);
    EXPECT_GT(inserted->ExpandedAmount, 0.3f);
    EXPECT_LT(inserted->ExpandedAmount, 0.7f);
    EXPECT_GT(list->itemSize(3), 50);
    EXPECT_LT(list->itemSize(3), 285);
    // Now 0.55 in all, past the end of the animation, so the row must have its full template
    // height.
    world.RunFor(0.3);
    EXPECT_FALSE(list->IsAnimating());
    EXPECT_FLOAT_EQ(inserted->ExpandedAmount, 1);
    EXPECT_FLOAT_EQ(list->itemSize(3), 285);
    ExpectRowsOfTheirKind(*list);

    // A removal under way is finished at once by the next change, which then
    // gives up when its index no longer fits the shorter list.
    list->RemoveRow(3);
    // The row being removed still counts while it shrinks, hence five items.
    world.RunFor(0.1);
    EXPECT_EQ(list->itemsCount(), 5);
    // Index 5 would fit the five rows seen now. Finishing the removal first leaves four, where the
    // last place to insert is 4, so nothing is added and no animation starts.
    list->InsertRow(5, std::make_shared<ChallengeHistoryReportData>());
    EXPECT_FALSE(list->IsAnimating());
    EXPECT_EQ(list->itemsCount(), 4);
    EXPECT_EQ(list->Rows()[3], original[3]);  // the report row moved back up

    // An index equal to the number of rows is accepted and appends.
    list->InsertRow(4, std::make_shared<ChallengeHistoryReportData>());
    EXPECT_EQ(list->itemsCount(), 5);
    world.RunFor(0.6);
    EXPECT_FALSE(list->IsAnimating());
    // Removal needs an existing row, and with five rows the last index is 4, so 5 is ignored.
    list->RemoveRow(5);
    EXPECT_FALSE(list->IsAnimating());
    EXPECT_EQ(list->itemsCount(), 5);
}

}  // namespace
