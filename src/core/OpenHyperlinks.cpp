/*
 * Turns a click on a label into an action. The label's hit test gives the id of the link under the
 * pointer, the id's place in the label's link list gives an index, and the index picks the action.
 */
#include "core/OpenHyperlinks.h"

#include "engine/Debug.h"
#include "toolkit/PointerEventData.h"
#include "toolkit/Text.h"

int OpenHyperlinks::LinkIndexAt(engine::Vector2 screenPoint) const {
    const std::string id = _tmp->FindIntersectingLink(screenPoint);
    if (id.empty())
        return -1;
    const auto links = _tmp->linkInfo();
    // When links share an id, the first of them wins, whichever was clicked.
    for (std::size_t index = 0; index < links.size(); ++index)
        if (links[index].id == id)
            return static_cast<int>(index);
    return -1;
}

void OpenHyperlinks::OnPointerClick(toolkit::PointerEventData& data) {
    if (!_tmp)
        return;
    const int index = LinkIndexAt(data.position);
    engine::Debug::Log("On text click. Link index: " + std::to_string(index), this);
    if (index == -1)
        return;
    const toolkit::Text::LinkInfo link = _tmp->linkInfo()[static_cast<std::size_t>(index)];
    engine::Debug::Log("On text click. Link info: " + engine::TypeName<toolkit::Text::LinkInfo>() +
                           ", id: " + link.id + " and text: " + link.text,
                       this);
    // A link beyond the end of the list or with an empty action does nothing; calling an empty
    // std::function would throw.
    if (static_cast<std::size_t>(index) < _events.size() && _events[index])
        _events[index]();
}
