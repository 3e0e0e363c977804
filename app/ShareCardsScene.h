#pragma once

namespace toolkit {
class UIPopup;
}

// Lays out the share cards on their popup templates: each card's parts, the
// area its picture is taken of, the objects kept out of the picture and the
// Share and Continue (or Close) buttons. Call after the templates are
// registered.
void DecorateSharePopups();
// The tournament reward card, wired on its message popup.
void WireTournamentRewardCard(toolkit::UIPopup* popup);
