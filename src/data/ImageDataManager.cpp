/*
 * Keeps one image handle per record id and attaches it to each record registered under that id.
 * The first access to the registry also subscribes to the sign-in broadcast, whose sign-out
 * disposes and forgets the handles.
 */
#include "data/ImageDataManager.h"

#include "accounts/UserManager.h"
#include "data/MissionData.h"
#include "data/MissionImageData.h"
#include "data/TopicData.h"
#include "data/TopicImageData.h"
#include "engine/StaticState.h"

namespace {

struct Registry {
    std::map<std::string, std::shared_ptr<BaseImageData>> images;
    bool subscribed = false;
};

Registry& RegistryState() {
    static Registry registry;
    // Resetting clears the subscribed flag along with the images, so the next access subscribes
    // again.
    static engine::StaticReset reset{[] { registry = Registry(); }};
    // The sign-in broadcast is static state of its own, reset with ours.
    if (!registry.subscribed) {
        registry.subscribed = true;
        UserManager::OnUserAuthChange += &ImageDataManager::UserAuthChanged;
    }
    return registry;
}

std::shared_ptr<BaseImageData> MakeHandle(const BaseData& data) {
    if (auto mission = dynamic_cast<const MissionData*>(&data))
        return BaseImageData::Create<MissionImageData>(mission->thumbnail);
    if (auto topic = dynamic_cast<const TopicData*>(&data))
        return BaseImageData::Create<TopicImageData>(topic->image_square);
    // Other record types get no handle. RegisterData files the null under the id as well, which is
    // why DisposeAll checks each handle.
    return nullptr;
}

}  // namespace

const std::map<std::string, std::shared_ptr<BaseImageData>>& ImageDataManager::ImagesDictionary() {
    return RegistryState().images;
}

void ImageDataManager::RegisterData(BaseData& data) {
    auto& images = RegistryState().images;
    auto found = images.find(data.id);
    std::shared_ptr<BaseImageData> handle;
    // The first record registered under an id decides the picture; a later one with another URL
    // still gets the existing handle.
    if (found != images.end()) {
        handle = found->second;
    } else {
        handle = MakeHandle(data);
        images[data.id] = handle;
    }
    data.InitializeImageData(handle);
}

void ImageDataManager::UnregisterImageData(BaseData& data) {
    auto& images = RegistryState().images;
    auto found = images.find(data.id);
    if (found == images.end())
        return;
    images.erase(found);
    data.Dispose();
}

void ImageDataManager::UnregisterImageData(std::vector<std::shared_ptr<BaseData>>& datas) {
    auto& images = RegistryState().images;
    for (std::shared_ptr<BaseData>& data : datas) {
        // Records whose id is not registered keep their place in the list; the others are disposed
        // and leave a null slot, so the list keeps its length.
        if (!data || !images.contains(data->id))
            continue;
        UnregisterImageData(*data);
        data.reset();
    }
}

void ImageDataManager::DisposeAll() {
    auto& images = RegistryState().images;
    // Handles are disposed before the map lets go of them, because records may still share them
    // and clearing alone would not release those.
    for (auto& [id, handle] : images) {
        if (handle)
            handle->Dispose();
    }
    images.clear();
}

void ImageDataManager::UserAuthChanged(std::shared_ptr<UserFullData>, bool logged) {
    if (!logged)
        DisposeAll();
}
