#pragma once

// The play-now popup's parts on its template: the topics and friends lists,
// the invite button's attention loop and the popup script wired to the
// template's buttons; and the username search popup with its search field.
// Call after the templates are registered.
void DecoratePlayNowPopups();
