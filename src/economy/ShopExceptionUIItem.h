#pragma once

#include "data/IAPData.h"
#include "economy/ShopBaseUIItem.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
}

// The ad-removal item: only its price.
class ShopExceptionUIItem : public ShopBaseUIItem<IAPData> {
public:
    // Scene value.
    engine::Ref<toolkit::Text> priceText;

protected:
    void UpdateView() override;
};
