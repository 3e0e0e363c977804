/*
 * Holds one shared roster and answers requests to fetch, select and unlock characters through
 * callbacks. Signing in starts a fetch; callers that ask while it runs join its waiting list, and
 * a roster already held is answered at once. A fetched list passes through ProcessCharacterData
 * before it is published, so entries without an asset in the app are gone by then. Selecting and
 * unlocking change the local entry and the player data after the server has confirmed. The state
 * is static, so answers are handled without an instance.
 */
#include "match/CharactersManager.h"

#include <algorithm>

#include "accounts/UserManager.h"
#include "api/ApiManager.h"
#include "core/UpdateManager.h"
#include "data/JsonRecord.h"
#include "data/UserFullData.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/StaticState.h"
#include "match/CharacterAssetManager.h"

std::shared_ptr<CharacterData> CharactersManager::SelectedCharacterData;
CharactersManager::CharacterListPtr CharactersManager::CharacterDatas;
bool CharactersManager::_isRequesting = false;
engine::Event<CharactersManager::CharacterListPtr> CharactersManager::_dataIsReadyCallback;
// The two private statics are reset from inside the class, because the reset in the unnamed
// namespace below has no access to them.
engine::StaticReset CharactersManager::resetPrivate_{[] {
    _isRequesting = false;
    _dataIsReadyCallback.Clear();
}};

namespace {

using Internal = InternalResponse::InternalResult;
using Result = ServerResponse::ServerResult;

engine::StaticReset reset{[] {
    CharactersManager::SelectedCharacterData.reset();
    CharactersManager::CharacterDatas.reset();
}};

std::string YesNo(bool value) {
    return value ? "True" : "False";
}

InternalResponse AnswerFor(const ServerResponse& answer) {
    InternalResponse response;
    response.ServerResponse = answer;
    return response;
}

const std::string& ErrorCode(const ServerResponse& answer) {
    return answer.ResponseApiData.ApiResponseException.error;
}

}  // namespace

void CharactersManager::Log(const std::string& text) {
    engine::Debug::Log("Character Manager :: " + text);
}

void CharactersManager::Awake() {
    SetUpStage();
    UserManager::OnUserAuthChange += engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &CharactersManager::OnUserAuthChange);
}

void CharactersManager::OnDestroy() {
    UserManager::OnUserAuthChange -= engine::Delegate<std::shared_ptr<UserFullData>, bool>::Bind(
        this, &CharactersManager::OnUserAuthChange);
    Singleton<CharactersManager>::OnDestroy();
}

void CharactersManager::OnUserAuthChange(std::shared_ptr<UserFullData> /*player*/, bool signedIn) {
    if (signedIn) {
        GetCharactersDatas(nullptr, false);
        return;
    }
    // Emptied before it is dropped, so anyone still holding the shared list sees no characters
    // after sign-out either.
    if (CharacterDatas)
        CharacterDatas->clear();
    CharacterDatas.reset();
}

// Has three outcomes: while a request runs, the callback joins it and forceUpdate is ignored;
// without a roster, or with forceUpdate, a new request starts; otherwise the callback runs before
// this method returns. A null callback is allowed and just loads the roster, as on sign-in.
void CharactersManager::GetCharactersDatas(DataCallback callback, bool forceUpdate) {
    Log(engine::CompositeFormat(
        "GetCharactersDatas. Requesting? {0}, forceUpdate? {1}, CharacterDatas is null? {2}",
        {YesNo(_isRequesting), YesNo(forceUpdate), YesNo(CharacterDatas == nullptr)}));
    if (_isRequesting) {
        if (callback)
            _dataIsReadyCallback += std::move(callback);
        return;
    }
    _dataIsReadyCallback.Clear();
    if (callback)
        _dataIsReadyCallback += std::move(callback);
    if (!CharacterDatas || forceUpdate) {
        // Raised before the call, so even an answer delivered inside RequestCharacters would find
        // it set and lower it for good.
        _isRequesting = true;
        ApiManager::RequestCharacters(&CharactersManager::OnCharactersAnswer);
        return;
    }
    _dataIsReadyCallback.Invoke(CharacterDatas);
    _dataIsReadyCallback.Clear();
}

void CharactersManager::OnCharactersAnswer(ServerResponse answer) {
    // Lowered before the callbacks run, so one of them may ask for the roster again and start a
    // new request.
    _isRequesting = false;
    CharacterListPtr roster;
    if (answer.Result == Result::Completed) {
        try {
            roster = std::make_shared<CharacterList>(
                JsonRecord::ParseArray<CharacterData>(answer.Data.value_or("")));
            ProcessCharacterData(*roster);
            CharacterDatas = roster;
        } catch (const std::exception& exception) {
            // A broken answer is a failed fetch: the roster in memory stays.
            Log(std::string("Couldn't read the characters: ") + exception.what());
            roster.reset();
        }
    }
    // Callbacks added while these run wait for the next answer.
    engine::Event<CharacterListPtr> waiting = _dataIsReadyCallback;
    _dataIsReadyCallback.Clear();
    waiting.Invoke(roster);
}

void CharactersManager::ProcessCharacterData(CharacterList& list) {
    int removed = 0;
    // Runs from the back so that erasing doesn't shift entries still to be visited: with five
    // entries i takes 4, 3, 2, 1, 0, and an empty list ends at the first test. If several entries
    // were marked selected, the one nearest the front would win.
    for (std::size_t i = list.size(); i-- > 0;) {
        const std::shared_ptr<CharacterData>& entry = list[i];
        if (!entry || !CharacterAssetManager::HasCharacterAsset(entry->slug)) {
            // Logged before the erase, because entry is a reference into the list and would no
            // longer name this character afterwards.
            engine::Debug::LogWarning("Character with slug <" + (entry ? entry->slug : "") +
                                      "> couldn't be found. Probably App version is outdated!");
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
            continue;
        }
        entry->isPartOfBundle = std::find(BUNDLED_CHARACTERS.begin(), BUNDLED_CHARACTERS.end(),
                                          entry->slug) != BUNDLED_CHARACTERS.end();
        if (entry->selected)
            SelectedCharacterData = entry;
    }
    Log(engine::CompositeFormat(
        "ProcessCharacterData completed. Datas count: {0}, removed/sorted out: {1}",
        {static_cast<long long>(list.size()), static_cast<long long>(removed)}));
}

// The data must not be null. A character the player already has is answered with NotAvailable at
// once, and no request is sent.
void CharactersManager::TrySelect(std::shared_ptr<CharacterData> data, InternalCallback callback) {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    if (player && player->user && player->user->character == data->slug) {
        Log("Character already selected. Return");
        InternalResponse response;
        response.Result = Internal::NotAvailable;
        if (callback)
            callback(response);
        return;
    }
    // Copied first: data is moved into the lambda within the same call, and the order in which
    // arguments are evaluated isn't fixed.
    const std::string slug = data->slug;
    ApiManager::RequestSelectCharacter(
        slug, [data = std::move(data), callback = std::move(callback)](ServerResponse answer) {
            OnSelectAnswer(data, callback, std::move(answer));
        });
}

void CharactersManager::OnSelectAnswer(std::shared_ptr<CharacterData> data,
                                       InternalCallback callback, ServerResponse answer) {
    InternalResponse response = AnswerFor(answer);
    if (answer.Result == Result::Completed) {
        // The old entry is deselected first, so that when both are the same entry it still ends up
        // selected.
        if (SelectedCharacterData)
            SelectedCharacterData->SetSelection(false);
        SelectedCharacterData = data;
        data->SetSelection(true);
        if (const auto& player = UserManager::PlayerData(); player && player->user)
            player->user->character = data->slug;
        CharacterAssetManager::ConfirmChangeCharacterAsset(data->slug);
        response.Result = Internal::Completed;
    } else if (answer.Result == Result::TimedOut) {
        response.Result = Internal::NetworkError;
        response.MessageInReadableFormat = "Timed out";
    } else {
        response.Result = Internal::NetworkError;
        response.MessageInReadableFormat =
            "InternalError occured trying to select character: " + data->slug;
        Log(*response.MessageInReadableFormat);
    }
    if (callback)
        callback(response);
}

void CharactersManager::TryUnlock(std::shared_ptr<CharacterData> data, InternalCallback callback) {
    const std::string slug = data->slug;
    ApiManager::RequestUnlockCharacter(
        slug, [data = std::move(data), callback = std::move(callback)](ServerResponse answer) {
            OnUnlockAnswer(data, callback, std::move(answer));
        });
}

void CharactersManager::OnUnlockAnswer(std::shared_ptr<CharacterData> data,
                                       InternalCallback callback, ServerResponse answer) {
    InternalResponse response = AnswerFor(answer);
    if (answer.Result == Result::Completed) {
        data->Unlock();
        // The local balance follows the server: a character priced at 500 adds -500 coins. Without
        // player data just the entry changes.
        if (const auto& player = UserManager::PlayerData())
            player->AddCurrencies(0, 0, -data->price_coins, 0);
        response.Result = Internal::Completed;
    } else if (ErrorCode(answer) == "not_enough_coins") {
        // Here NotAvailable means short of coins, which lets the caller tell it from a failed
        // request; no message is set.
        response.Result = Internal::NotAvailable;
    } else {
        response.Result = Internal::NetworkError;
        response.MessageInReadableFormat =
            "InternalError occured trying to unlock character: " + data->slug;
    }
    if (callback)
        callback(response);
}

void CharactersManager::GetFirstGameCharacterDatas(FirstGameCallback callback) {
    UpdateManager::PerformRoutine(FirstGameRoutine(std::move(callback), FIRST_GAME_ROSTER_ATTEMPTS));
}

// A missing roster starts a fetch whose answer launches the routine again with one attempt fewer.
// Starting from 3, three failed fetches lead to passes with 2, 1 and 0 left, and the last one
// answers with empty entries.
engine::Routine CharactersManager::FirstGameRoutine(FirstGameCallback callback, int attemptsLeft) {
    // A fetch already under way is awaited here, so it doesn't use up an attempt.
    while (_isRequesting)
        co_await engine::NextFrame{};
    std::array<std::shared_ptr<CharacterData>, 4> entries;
    if (!CharacterDatas && attemptsLeft > 0) {
        // Asks again after a failed fetch, but not without end: a server that
        // keeps failing would be asked in every frame.
        DataCallback again = [callback, attemptsLeft](CharacterListPtr) {
            UpdateManager::PerformRoutine(FirstGameRoutine(callback, attemptsLeft - 1));
        };
        GetCharactersDatas(std::move(again), false);
        co_return;
    }
    if (!CharacterDatas) {
        Log("No roster for the first game after " + std::to_string(FIRST_GAME_ROSTER_ATTEMPTS) +
            " attempts");
        if (callback)
            callback(entries);
        co_return;
    }
    // The slug's place decides the slot, whatever the roster's order; with girl-scientist missing,
    // slot 2 stays null and the others are still filled.
    for (std::size_t i = 0; i < FirstGameCharacterSlugs.size(); ++i) {
        for (const auto& entry : *CharacterDatas) {
            if (entry && entry->slug == FirstGameCharacterSlugs[i]) {
                entries[i] = entry;
                break;
            }
        }
    }
    if (callback)
        callback(entries);
}
