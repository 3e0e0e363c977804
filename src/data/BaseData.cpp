/*
 * Gives records their JSON text and holds their picture handle. ToString goes through the virtual
 * ToJson, so an override there also changes the text.
 */
#include "data/BaseData.h"

#include "data/JsonRecord.h"
#include "engine/Debug.h"

const JsonSchema<BaseData>& BaseData::Schema() {
    static const JsonSchema<BaseData> schema = JsonSchema<BaseData>().Member("id", &BaseData::id);
    return schema;
}

std::string BaseData::ToString() const {
    return JsonText::Indented(ToJson());
}

Json BaseData::ToJson() const {
    return JsonRecord::ToJson(*this);
}

void BaseData::InitializeImageData(std::shared_ptr<BaseImageData> imageData) {
    if (imageData_) {
        engine::Debug::Log(
            "The image data for this data type: " + engine::DemangledName(typeid(*this)) +
            " with id: " + id + " is already initialized! ");
        return;
    }
    // Stored before the event, so listeners can already read it through ImageData.
    imageData_ = std::move(imageData);
    OnImageDataInitialized.Invoke();
}

// Raises no event; afterwards InitializeImageData accepts a new handle.
void BaseData::Dispose() {
    imageData_.reset();
}
