#include "match/TestFightScreen.h"

#include <sstream>

#include "core/Constants.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "match/CharacterAssetManager.h"
#include "match/FightExchange.h"

namespace {

using Result = BaseGameData::UserGameResult;

// The turn from which an exchange counts as the last one.
constexpr int kLastTurnAfter = 4;

std::string Seconds(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

void Log(const std::string& text) {
    engine::Debug::Log("TestFightScreen :: " + text);
}

}  // namespace

void TestFightScreen::Awake() {
    _renderTexture = std::make_shared<engine::RenderTexture>(engine::Screen::width(),
                                                             engine::Screen::height(), 0);
    if (_characterCamera)
        _characterCamera->set_targetTexture(_renderTexture);
    if (_rawImage)
        _rawImage->set_texture(_renderTexture->colorTexture());
    const auto& skins = Constants::CHARACTERS_SKINS_ARRAY;
    for (const auto& list : {_leftDropDownList, _rightDropDownList}) {
        if (!list)
            continue;
        list->ClearItems();
        for (std::size_t i = 0; i < skins.size(); ++i)
            list->AddItem(static_cast<int>(i), std::string(skins[i]));
    }
    if (_leftDropDownList)
        _leftDropDownList->OnItemSelected +=
            engine::Delegate<const toolkit::DropDownList::Item&>::Bind(
                this, &TestFightScreen::OnLeftSelected);
    if (_rightDropDownList)
        _rightDropDownList->OnItemSelected +=
            engine::Delegate<const toolkit::DropDownList::Item&>::Bind(
                this, &TestFightScreen::OnRightSelected);
}

void TestFightScreen::Start() {
    for (const auto& view : {_player, _opponent}) {
        if (!view)
            continue;
        const toolkit::Skeleton* skeleton = view->Skeleton();
        view->Init(CharacterAssetManager::GetCharacterAssetBySkin(
            skeleton != nullptr ? skeleton->skinName() : std::string()));
        view->PlayFightIdle();
        view->OnAttackImpact +=
            engine::Delegate<CharacterController*>::Bind(this, &TestFightScreen::OnAttackImpact);
    }
}

void TestFightScreen::OnDestroy() {
    for (const auto& view : {_player, _opponent})
        if (view)
            view->OnAttackImpact -= engine::Delegate<CharacterController*>::Bind(
                this, &TestFightScreen::OnAttackImpact);
}

void TestFightScreen::OnLeftSelected(const toolkit::DropDownList::Item& item) {
    if (_player)
        _player->Init(CharacterAssetManager::GetCharacterAssetBySkin(item.caption));
}

void TestFightScreen::OnRightSelected(const toolkit::DropDownList::Item& item) {
    if (_opponent)
        _opponent->Init(CharacterAssetManager::GetCharacterAssetBySkin(item.caption));
}

void TestFightScreen::OnAttackImpact(CharacterController* view) {
    Log("Attack impact: " + view->gameObject()->name());
}

bool TestFightScreen::NextTurn() {
    if (_isAnimating || !_player || !_opponent)
        return false;
    ++_turnCounter;
    if (_turnCounterLabel)
        _turnCounterLabel->set_text(engine::CompositeFormat(
            "Turn: {0}/{1}",
            {static_cast<long long>(_turnCounter), static_cast<long long>(TotalTurns)}));
    return true;
}

void TestFightScreen::PlayerCorrect() {
    if (NextTurn())
        StartRoutine(
            Single(true, _turnCounter > kLastTurnAfter ? Kind::FinalBlow : Kind::Attack, true));
}

void TestFightScreen::OpponentCorrect() {
    if (NextTurn())
        StartRoutine(
            Single(false, _turnCounter > kLastTurnAfter ? Kind::FinalBlow : Kind::Attack, true));
}

void TestFightScreen::BothCorrect() {
    if (NextTurn())
        StartRoutine(DoubleExchange(_turnCounter > kLastTurnAfter, true));
}

void TestFightScreen::SingleAttack(bool playerAttacks, int variant) {
    if (_isAnimating || !_player || !_opponent)
        return;
    (playerAttacks ? _player : _opponent)->PredefinedAttackIndex = variant;
    StartRoutine(Single(playerAttacks, Kind::Attack, true));
}

void TestFightScreen::PlayerSpecialAttack() {
    if (!_isAnimating && _player && _opponent)
        StartRoutine(Single(true, Kind::FinalBlow, true));
}

void TestFightScreen::OpponentSpecialAttack() {
    if (!_isAnimating && _player && _opponent)
        StartRoutine(Single(false, Kind::FinalBlow, true));
}

void TestFightScreen::ShowDamage() {
    if (_leftDamageCounter && _player)
        _leftDamageCounter->set_text("Dmg: " + std::to_string(_player->DamageCounter()));
    if (_rightDamageCounter && _opponent)
        _rightDamageCounter->set_text("Dmg: " + std::to_string(_opponent->DamageCounter()));
}

void TestFightScreen::SetResultsFromDamage(CharacterController& attacker,
                                           CharacterController& defender) {
    // The defender's coming hit counts already.
    const int attackerHits = attacker.DamageCounter();
    const int defenderHits = defender.DamageCounter() + 1;
    if (attackerHits == defenderHits) {
        attacker._result = defender._result = Result::tie;
        return;
    }
    const bool attackerWins = attackerHits < defenderHits;
    attacker._result = attackerWins ? Result::win : Result::loss;
    defender._result = attackerWins ? Result::loss : Result::win;
}

engine::Routine TestFightScreen::Single(bool playerAttacks, Kind kind, bool resultsFromDamage) {
    _isAnimating = true;
    co_await Exchange(playerAttacks ? _player : _opponent, playerAttacks ? _opponent : _player,
                      kind, resultsFromDamage);
    _isAnimating = false;
}

engine::Routine TestFightScreen::Exchange(engine::Ref<CharacterController> attacker,
                                          engine::Ref<CharacterController> defender, Kind kind,
                                          bool resultsFromDamage) {
    if (!attacker || !defender)
        co_return;
    if (resultsFromDamage)
        SetResultsFromDamage(*attacker, *defender);
    FightExchange::Blow blow;
    blow.finalBlow = kind == Kind::FinalBlow;
    co_await FightExchange::Exchange(attacker, defender, blow, _durationMultiplier);
    ShowDamage();
}

engine::Routine TestFightScreen::DoubleExchange(bool isLastTurn, bool resultsFromDamage) {
    _isAnimating = true;
    const bool opponentFirst =
        FightExchange::OpponentHitsFirst(false, _player->_result, _opponent->_result);
    engine::Ref<CharacterController> first = opponentFirst ? _opponent : _player;
    engine::Ref<CharacterController> second = opponentFirst ? _player : _opponent;
    const double start = engine::Time::time();
    co_await Exchange(first, second, Kind::Attack, resultsFromDamage);
    Log(engine::CompositeFormat("Time passed from 1st attack: {0}",
                                {Seconds(engine::Time::time() - start)}));
    const double secondStart = engine::Time::time();
    co_await Exchange(second, first, isLastTurn ? Kind::FinalBlow : Kind::Attack,
                      resultsFromDamage);
    Log(engine::CompositeFormat("Time passed from 2nd attack: {0}",
                                {Seconds(engine::Time::time() - secondStart)}));
    _isAnimating = false;
}

template <typename Action>
void TestFightScreen::ForBoth(Action&& action) {
    for (const auto& view : {_player, _opponent})
        if (view)
            action(*view);
}

void TestFightScreen::PlayDefaultIdle() {
    ForBoth([](CharacterController& view) { view.PlayDefaultIdle(); });
}

void TestFightScreen::PlayFightIdle() {
    ForBoth([](CharacterController& view) { view.PlayFightIdle(); });
}

void TestFightScreen::PlayVictoryFinal() {
    ForBoth([](CharacterController& view) { view.Victory(); });
}

void TestFightScreen::PlayDefeatFinal() {
    ForBoth([](CharacterController& view) { view.Defeat(); });
}

void TestFightScreen::PlayTieFinal() {
    ForBoth([](CharacterController& view) { view.Tie(); });
}

void TestFightScreen::PlayRandomLastTurn() {
    if (_isAnimating || !_player || !_opponent)
        return;
    _turnCounter = 100;  // whatever comes is the last exchange
    const float draw = engine::Random::value();
    if (draw > 0.7f) {
        _player->_result = Result::win;
        _opponent->_result = Result::loss;
        StartRoutine(Single(true, Kind::FinalBlow, false));
    } else if (draw > 0.3f) {
        _player->_result = Result::loss;
        _opponent->_result = Result::win;
        StartRoutine(Single(false, Kind::FinalBlow, false));
    } else {
        _player->_result = _opponent->_result = Result::tie;
        StartRoutine(DoubleExchange(false, false));
    }
}

void TestFightScreen::SetRandomResults() {
    if (!_player || !_opponent)
        return;
    if (engine::Random::value() * 0.5f > 0.3f) {
        _player->_result = Result::loss;
        _opponent->_result = Result::win;
    } else {
        _player->_result = _opponent->_result = Result::tie;
    }
}

void TestFightScreen::ResetAll() {
    _turnCounter = 0;
    if (_turnCounterLabel)
        _turnCounterLabel->set_text(
            engine::CompositeFormat("Turn: {0}/{1}", {0LL, static_cast<long long>(TotalTurns)}));
    for (const auto& view : {_player, _opponent}) {
        if (!view)
            continue;
        view->_result = Result::undefined;
        view->ResetCharacter();
        view->PlayFightIdle();
    }
    ShowDamage();
}

void TestFightScreen::SetTimeScale(float f) {
    engine::Time::set_timeScale(f);
    if (_timeScaleLabel)
        _timeScaleLabel->set_text(engine::CompositeFormat("Timescale: {0}", {Seconds(f)}));
}
