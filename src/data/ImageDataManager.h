#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/BaseData.h"

class UserFullData;

// Shares one image handle among all records with the same id (topics and
// missions), so that they share one texture; sign-out disposes them all.
class ImageDataManager {
public:
    ImageDataManager() = delete;

    // Attaches the shared handle of the record's id, making it on first use.
    static void RegisterData(BaseData& data);
    // Removes the record's id and disposes the record (not the handle).
    static void UnregisterImageData(BaseData& data);
    static void UnregisterImageData(std::vector<std::shared_ptr<BaseData>>& datas);
    static void DisposeAll();
    static void UserAuthChanged(std::shared_ptr<UserFullData> data, bool logged);

    static const std::map<std::string, std::shared_ptr<BaseImageData>>& ImagesDictionary();
};
