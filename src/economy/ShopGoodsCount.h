#pragma once

#include "engine/Object.h"

namespace toolkit {
class Text;
}

// Shows "x " and the amount with group separators on a count label of a shop
// item. Goods the item does not include are left out of sight, the picture
// that hangs under the label with them, rather than offered as "x 0".
void ShowGoodsCount(const engine::Ref<toolkit::Text>& label, int amount);
