/*
 * Ties a popup script to its framework popup: Awake finds the popup, gathers the disposable
 * children and hooks Dispose to the end of hiding.
 */
#include "ui/BasePopup.h"

#include "engine/GameObject.h"
#include "toolkit/UIPopup.h"
#include "ui/IDisposable.h"

void BasePopup::Awake() {
    if (!_uiPopup)
        _uiPopup = gameObject()->GetComponentInParent<toolkit::UIPopup>();
    for (IDisposable* disposable : GetComponentsInChildren<IDisposable>(true))
        if (auto* component = dynamic_cast<engine::Component*>(disposable))
            _disposables.emplace_back(component);
    if (_uiPopup)
        _uiPopup->OnHideFinished += engine::Event<>::Handler::Bind(this, &BasePopup::Dispose);
}

toolkit::UIPopup* BasePopup::UIPopup() const {
    return _uiPopup.get();
}

void BasePopup::Dispose() {
    for (const engine::Ref<engine::Component>& component : _disposables)
        if (auto* disposable = dynamic_cast<IDisposable*>(component.get()))
            disposable->Dispose();
    // Raised last, so subscribers find the children already disposed.
    if (OnClose.HasSubscribers())
        OnClose.Invoke();
}

std::string BasePopup::GetAnalyticsName() {
    return {};
}
