#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "toolkit/Text.h"

namespace toolkit {

// A list of captioned items of which one is chosen; the caption label shows
// the chosen one. Choosing raises OnItemSelected, also for the item chosen
// already, as a tap on the open list would.
class DropDownList : public engine::Component {
public:
    struct Item {
        int id = 0;
        std::string caption;
    };

    void AddItem(int id, std::string caption);
    void ClearItems();
    const std::vector<Item>& items() const { return items_; }

    // -1 while nothing is chosen.
    int selectedIndex() const { return selected_; }
    // Ignored for an index outside the list.
    void Select(int index);

    engine::Event<const Item&> OnItemSelected;
    // Scene value.
    engine::Ref<Text> captionLabel;

private:
    std::vector<Item> items_;
    int selected_ = -1;
};

}  // namespace toolkit
