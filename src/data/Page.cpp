/*
 * Describes the paging numbers that the list pages inherit into their own schemas, and names a
 * page by its class.
 */
#include "data/Page.h"

#include "engine/Object.h"

const JsonSchema<Page>& Page::Schema() {
    static const JsonSchema<Page> schema = JsonSchema<Page>()
                                               .Member("page", &Page::page)
                                               .Member("per_page", &Page::per_page)
                                               .Member("pages", &Page::pages)
                                               .Member("total_items", &Page::total_items);
    return schema;
}

std::string Page::ToString() const {
    // Page has virtual methods, so typeid gives the class of the actual object, such as
    // LeaderboardPage, even through a Page reference.
    return engine::DemangledName(typeid(*this));
}
