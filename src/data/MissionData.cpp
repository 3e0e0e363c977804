/*
 * Maps a mission to JSON, marks it redeemed and lets go of its thumbnail handle.
 */
#include "data/MissionData.h"

#include "data/ImageDataManager.h"
#include "data/JsonRecord.h"

const JsonSchema<MissionData>& MissionData::Schema() {
    static const JsonSchema<MissionData> schema =
        JsonSchema<MissionData>()
            .Inherit<BaseData>()
            .Member("title", &MissionData::title)
            .Member("text", &MissionData::text)
            .Member("reward_type", &MissionData::reward_type)
            .Member("reward_amount", &MissionData::reward_amount)
            .Member("redeemed", &MissionData::redeemed)
            .Member("thumbnail", &MissionData::thumbnail)
            .Member("progress_current", &MissionData::progress_current)
            .Member("progress_max", &MissionData::progress_max)
            .Member("progress_percentage", &MissionData::progress_percentage)
            .Member("IsAnimated", &MissionData::IsAnimated);
    return schema;
}

void MissionData::Redeem() {
    // Set first, so listeners find the mission already redeemed. Nothing stops a second call,
    // which raises the event again.
    redeemed = true;
    OnRedeem.Invoke(this);
}

void MissionData::Dispose() {
    // Without a handle there is nothing to take out, so calling this twice is harmless.
    if (!imageData_)
        return;
    // Unregistered while the mission still has its handle; the reset must come after.
    ImageDataManager::UnregisterImageData(*this);
    imageData_.reset();
}

Json MissionData::ToJson() const {
    return JsonRecord::ToJson(*this);
}
