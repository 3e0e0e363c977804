/*
 * Reads a page of missions, files each with the image registry, and joins or disposes the pages.
 */
#include "data/MissionsPage.h"

#include "data/ImageDataManager.h"

const JsonSchema<MissionsPage>& MissionsPage::Schema() {
    static const JsonSchema<MissionsPage> schema =
        JsonSchema<MissionsPage>()
            .Inherit<Page>()
            .Member("items", &MissionsPage::items)
            .Member("ends_at", &MissionsPage::ends_at)
            .AfterRead([](MissionsPage& missions, JsonNode, JsonReadContext&) {
                for (const auto& mission : missions.items) {
                    // A null entry in the list is skipped.
                    if (mission)
                        ImageDataManager::RegisterData(*mission);
                }
            });
    return schema;
}

// The appended missions are shared with the next page, not copied, so disposing either page
// disposes them for both.
void MissionsPage::Merge(const MissionsPage& next) {
    items.insert(items.end(), next.items.begin(), next.items.end());
    page = next.page;
}

void MissionsPage::Dispose() {
    for (const auto& mission : items) {
        // Each mission gives up its image handle before the list drops it; another owner may keep
        // the mission itself alive.
        if (mission)
            mission->Dispose();
    }
    items.clear();
}
