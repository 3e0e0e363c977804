/*
 * Formats three ranks into three labels and reports which leaderboard the user asked for. Each
 * label's designed text doubles as its format, so the code has to read that text before it first
 * overwrites it; SetData, Init and Dispose therefore begin with the capture. Labels that are not
 * set are skipped throughout.
 */
#include "social/RankingViewItem.h"

#include "core/Helper.h"
#include "data/RankData.h"
#include "engine/GameObject.h"
#include "toolkit/Text.h"

namespace {
// A label's designed text, taken the first time while the template is empty.
void Capture(std::string& format, const toolkit::Text* label) {
    if (format.empty() && label != nullptr)
        format = label->text();
}

void Write(toolkit::Text* label, const std::string& format, int rank) {
    if (label != nullptr)
        label->set_text(Helper::FormatRating(format, rank));
}

void SetEnabled(toolkit::Text* label, bool enabled) {
    if (label != nullptr)
        label->set_enabled(enabled);
}
}  // namespace

void RankingViewItem::Init() {
    if (_isInitialized)
        return;
    CaptureTemplates();
    _isInitialized = true;
}

// Safe to repeat: a template that already holds text is left alone, so later calls don't pick up a
// formatted rank as the format.
void RankingViewItem::CaptureTemplates() {
    Capture(_initialWorldRankText, _worldRankLabel.get());
    Capture(_initialLocalRankText, _localRankLabel.get());
    Capture(_initialNetworkRankText, _networkRankLabel.get());
}

void RankingViewItem::SetData(const std::shared_ptr<RankData>& data) {
    CaptureTemplates();
    // Null data still refreshes the labels, with the ranks of a default-constructed RankData.
    const RankData ranks = data ? *data : RankData{};
    Write(_worldRankLabel.get(), _initialWorldRankText, ranks.world);
    Write(_localRankLabel.get(), _initialLocalRankText, ranks.local);
    Write(_networkRankLabel.get(), _initialNetworkRankText, ranks.network);
    Show();
}

void RankingViewItem::Show() {
    SetEnabled(_worldRankLabel.get(), true);
    SetEnabled(_localRankLabel.get(), true);
    SetEnabled(_networkRankLabel.get(), true);
}

void RankingViewItem::Hide() {
    SetEnabled(_worldRankLabel.get(), false);
    SetEnabled(_localRankLabel.get(), false);
    SetEnabled(_networkRankLabel.get(), false);
}

void RankingViewItem::Dispose() {
    // Captured before the labels are blanked; otherwise a Dispose ahead of the first SetData would
    // lose the designed formats.
    CaptureTemplates();
    for (toolkit::Text* label :
         {_worldRankLabel.get(), _localRankLabel.get(), _networkRankLabel.get()}) {
        if (label != nullptr)
            label->set_text("");
    }
}

void RankingViewItem::ShowGlobalLeaderboard() {
    Select(LeaderboardType::Global);
}

void RankingViewItem::ShowLocalLeaderboard() {
    Select(LeaderboardType::Local);
}

void RankingViewItem::ShowNetworkLeaderboard() {
    Select(LeaderboardType::Network);
}

void RankingViewItem::Select(LeaderboardType type) const {
    // Calling an empty std::function throws, so a tap without a listener is ignored here.
    if (LeaderboardSelected)
        LeaderboardSelected(type);
}
