/*
 * Shows a message count as a badge with a sound. A badge of the chat type subscribes in Awake to
 * the chat manager's count event, and CachesMessagesCountChanged then updates label, view and
 * sound. Show and Hide switch showingAllowed_, which decides whether a new positive count may
 * bring up a badge without automaticShowControl.
 */
#include "ui/NotificationUIItem.h"

#include "engine/Debug.h"
#include "social/ChatManager.h"
#include "toolkit/SoundManager.h"
#include "toolkit/Text.h"
#include "toolkit/UIView.h"

namespace {

using CountHandler = engine::Delegate<int>;

}  // namespace

void NotificationUIItem::Awake() {
    if (!IsChatBadge())
        return;
    ChatManager::OnCachedMessagesCountChange +=
        CountHandler::Bind(this, &NotificationUIItem::CachesMessagesCountChanged);
    // OnDestroy goes by this flag, so it removes exactly what was added here, whatever messageType
    // says by then.
    subscribed_ = true;
}

// The chat manager's event is static and outlives the badge.
void NotificationUIItem::OnDestroy() {
    if (subscribed_)
        ChatManager::OnCachedMessagesCountChange -=
            CountHandler::Bind(this, &NotificationUIItem::CachesMessagesCountChanged);
    subscribed_ = false;
}

void NotificationUIItem::CachesMessagesCountChanged(int i) {
    engine::Debug::Log("CachesMessagesCountChanged: " + std::to_string(i));
    // Stored even when the badge may not appear yet: a count of 3 arriving before Show is what
    // Show later finds.
    counter_ = i;
    if (!IsChatBadge())
        return;
    SetValue(i);
    if (i <= 0) {
        if (view)
            view->Hide();
        return;
    }
    if (automaticShowControl || showingAllowed_) {
        if (view)
            view->Show();
        PlayChangeSound();
    }
    // A badge that was already up plays the sound a second time here; one
    // that has only begun to show does not count as visible yet.
    if (view && view->visibility() == toolkit::VisibilityState::Visible)
        PlayChangeSound();
}

void NotificationUIItem::Show() {
    // Set even at a count of zero, so that the next positive count brings the badge up by itself.
    showingAllowed_ = true;
    if (counter_ > 0 && view)
        view->Show();
}

void NotificationUIItem::Hide(bool instantAction) {
    showingAllowed_ = false;
    if (view)
        view->Hide(instantAction);
}

void NotificationUIItem::SetValue(int val) { SetValue(std::to_string(val)); }

void NotificationUIItem::SetValue(const std::string& val) {
    if (label)
        label->set_text(val);
}

bool NotificationUIItem::IsChatBadge() const {
    return messageType == MessageData::MessageType::ChatMessageReceived;
}

void NotificationUIItem::PlayChangeSound() const {
    if (!changeSoundName.empty())
        toolkit::SoundManager::Play(changeSoundDatabase, changeSoundName);
}
