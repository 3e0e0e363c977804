#pragma once

#include <memory>
#include <vector>

#include "data/ChatData.h"
#include "toolkit/ScrollAdapter.h"
#include "toolkit/SimpleDataHolder.h"
#include "toolkit/Tween.h"
#include "toolkit/ViewsHolder.h"

class ChatMessageUIItem;
namespace toolkit {
class ContentSizeFitter;
}

// The row holders of the chat list, one kind per side of the conversation.
struct ChatViewHolders {
    // Finds the row's size fitter and message item; a row marked for rebuild
    // sizes itself to its text at the next layout.
    class BaseViewHolder : public toolkit::ViewsHolder {
    public:
        void CollectViews() override;
        virtual bool CanPresentModelType(const ChatData& chat) const = 0;
        void MarkForRebuild();
        void UnmarkForRebuild();

        ChatMessageUIItem* item = nullptr;
        toolkit::ContentSizeFitter* fitter = nullptr;
    };
    class PlayerViewHolder : public BaseViewHolder {
    public:
        bool CanPresentModelType(const ChatData& chat) const override {
            return chat.PlayerIsSender;
        }
    };
    class OpponentViewHolder : public BaseViewHolder {
    public:
        bool CanPresentModelType(const ChatData& chat) const override {
            return !chat.PlayerIsSender;
        }
    };
};

// The messages of the open chat, oldest at the top, each row as tall as its
// text; new messages join at the bottom with the list's end edge in place.
class ChatScrollAdapter : public toolkit::ScrollAdapter<ChatViewHolders::BaseViewHolder> {
public:
    using ChatPtr = std::shared_ptr<ChatData>;
    using BaseViewHolder = ChatViewHolders::BaseViewHolder;
    using PlayerViewHolder = ChatViewHolders::PlayerViewHolder;
    using OpponentViewHolder = ChatViewHolders::OpponentViewHolder;

    struct MyParams {
        toolkit::RowTemplate playerMessageTemplate;
        toolkit::RowTemplate opponentMessageTemplate;
        bool freezeContentEndEdgeOnCountChange = true;
    };

    toolkit::SimpleDataHolder<ChatPtr> Data{this};

    // Replaces the messages and jumps to the last one.
    void SetItems(std::vector<ChatPtr> items);
    void AddItemAtEnd(ChatPtr item);
    // Scrolls to the last message over the given time.
    void SmoothScrollToLast(double seconds);
    void Dispose();

    // Scene value.
    MyParams _params;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    std::unique_ptr<BaseViewHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(BaseViewHolder& holder) override;
    bool IsRecyclable(BaseViewHolder& holder, int itemIndex) override;
    void OnBeforeRecycleOrDisableViewsHolder(BaseViewHolder& holder, int newItemIndex) override;

private:
    void ViewportResized();

    // A second layout pass is due for rows that changed their message.
    bool _twinPassPending = false;
    // The scroll to the last message while it runs.
    toolkit::TweenPtr _scrollToLast;
};
