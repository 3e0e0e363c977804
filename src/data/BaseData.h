#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "data/BaseImageData.h"
#include "data/JsonSchema.h"
#include "engine/Event.h"

// Base of the server records that have an id and may show a picture through
// an attached image handle (shared among records with the same id).
class BaseData {
public:
    BaseData() = default;
    virtual ~BaseData() = default;
    BaseData(const BaseData&) = delete;
    BaseData& operator=(const BaseData&) = delete;

    std::string id;

    // The record's concrete kind; the image registry picks the handle kind by it.
    std::type_index CachedType() const { return typeid(*this); }
    const std::shared_ptr<BaseImageData>& ImageData() const { return imageData_; }
    bool IsImageDataInitialized() const { return imageData_ != nullptr; }
    engine::Event<> OnImageDataInitialized;

    // The record as indented JSON.
    virtual std::string ToString() const;
    // Attaches a handle unless one is attached already (that one is kept).
    virtual void InitializeImageData(std::shared_ptr<BaseImageData> imageData);
    // Forgets the attached handle; the handle itself lives on.
    virtual void Dispose();

    // The record's declared members, by its concrete schema.
    virtual Json ToJson() const;

    static const JsonSchema<BaseData>& Schema();

protected:
    std::shared_ptr<BaseImageData> imageData_;
};
