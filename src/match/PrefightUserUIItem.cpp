#include "match/PrefightUserUIItem.h"

void PrefightUserUIItem::Start() {
    if (_uiView)
        _uiView->OnHideFinished +=
            engine::Delegate<>::Bind(this, &PrefightUserUIItem::OnViewHidden);
}

void PrefightUserUIItem::OnDestroy() {
    if (_uiView)
        _uiView->OnHideFinished -=
            engine::Delegate<>::Bind(this, &PrefightUserUIItem::OnViewHidden);
    BaseUserUIItem::OnDestroy();
}

void PrefightUserUIItem::UpdateView() {
    BaseUserUIItem::UpdateView();
    if (!Data)
        return;
    const std::string handle = "@" + Data->username;
    if (nameLabel && nameLabel->enabled() && nameLabel->text().empty())
        nameLabel->SetTextLiteral(handle);
    else if (_usernameText)
        _usernameText->SetTextLiteral(handle);
}

void PrefightUserUIItem::Show() {
    if (_uiView)
        _uiView->Show();
}

void PrefightUserUIItem::Hide() {
    if (_hideStartUiView)
        _hideStartUiView->Hide();
}

void PrefightUserUIItem::Dispose() {
    BaseUserUIItem::Dispose();
    if (_usernameText)
        _usernameText->set_text("");
}
