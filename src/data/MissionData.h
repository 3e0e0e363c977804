#pragma once

#include <cstdint>
#include <string>

#include "data/BaseData.h"
#include "data/CurrencyMap.h"

// A mission with its reward and progress; its thumbnail is a shared handle.
class MissionData : public BaseData {
public:
    std::string title;
    std::string text;
    IAPType reward_type = IAPType::combos;
    std::int32_t reward_amount = 0;
    bool redeemed = false;
    std::string thumbnail;
    std::int32_t progress_current = 0;
    std::int32_t progress_max = 10;
    std::int32_t progress_percentage = 0;
    // Client state: the item has played its progress animation.
    bool IsAnimated = false;

    engine::Event<MissionData*> OnRedeem;

    bool IsCompleted() const { return progress_percentage >= 100; }
    void Redeem();
    // Takes the mission's handle out of the image registry and drops it.
    void Dispose() override;

    Json ToJson() const override;
    static const JsonSchema<MissionData>& Schema();
};
