/*
 * Picks one of the screen manager's three error popups for a failed response and hands the
 * matching callbacks to it. The shorter overload fills in a "Quit" option and forwards to the
 * longer one, which does the choosing.
 */
#include "ui/ResponseErrorPopup.h"

#include "engine/Application.h"
#include "ui/GlobalUIManager.h"

void ResponseErrorPopup::Show(const InternalResponse& response, const Action& retry,
                              const Action& internalErrorAction, const Action& serverErrorAction) {
    Show(
        response, "Quit", [] { engine::Application::Quit(); }, retry, internalErrorAction,
        serverErrorAction);
}

void ResponseErrorPopup::Show(const InternalResponse& response, const std::string& firstOption,
                              const Action& firstAction, const Action& retry,
                              const Action& internalErrorAction, const Action& serverErrorAction) {
    GlobalUIManager* screens = GlobalUIManager::Instance();
    // With no screen manager, no popup appears and none of the callbacks is run from here.
    if (screens == nullptr)
        return;
    // The connection check comes first, so it wins even if Result is also InternalError.
    if (response.HasConnectionError())
        screens->ShowConnectionErrorNotification(firstOption, "Try again", firstAction, retry);
    else if (response.Result == InternalResponse::InternalResult::InternalError)
        screens->ShowInternalErrorNotification(internalErrorAction);
    else
        screens->ShowApiErrorNotification(response.ServerResponse.ResponseApiData,
                                          serverErrorAction);
}
