/*
 * Shows a game's result on a topic tile by choosing one frame colour and at most one badge.
 */
#include "game/HistoryTopicUIItem.h"

#include "engine/GameObject.h"
#include "toolkit/Image.h"

void HistoryTopicUIItem::SetState(UserGameResult result) {
    // Every badge goes off first, so a tile that showed another result keeps no old badge.
    for (const engine::Ref<engine::GameObject>& badge : {_wonBadge, _lostBadge, _tieBadge}) {
        if (badge)
            badge->SetActive(false);
    }
    // An undefined result leaves these defaults: the neutral frame and no badge.
    engine::Color frame = _neutralColor;
    engine::Ref<engine::GameObject> badge;
    switch (result) {
        case UserGameResult::win:
            frame = _wonColor;
            badge = _wonBadge;
            break;
        case UserGameResult::loss:
            frame = _lostColor;
            badge = _lostBadge;
            break;
        case UserGameResult::tie:
            frame = _tieColor;
            badge = _tieBadge;
            break;
        case UserGameResult::undefined:
            break;
    }
    if (_contourImage)
        _contourImage->set_color(frame);
    if (badge)
        badge->SetActive(true);
}
