/*
 * Offers the pictures of one folder in a popup and answers each pick once. PickImages takes the
 * paths from Pictures, decodes each for its thumbnail and lays them out in a grid whose buttons
 * share one PickOffer with Cancel. Whichever is clicked first gives the answer, through FrameCall;
 * no pictures or no popup counts as an empty pick.
 */
#include "DesktopPhotoGallery.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "PopupBoxFit.h"
#include "SceneLayout.h"
#include "accounts/MessagePopup.h"
#include "device/FrameCall.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"

namespace {

constexpr float kThumbSize = 150;
constexpr float kThumbGap = 20;
constexpr float kThumbsY = 10;

// Goes by the extension alone, in either case, so photo.JPG counts. Whether the content is a
// picture shows later, in Decode.
bool IsPicture(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// Gives null both for a file that cannot be opened and for one LoadImage refuses, so the caller
// has a single test for leaving it out.
engine::TexturePtr Decode(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto picture = std::make_shared<engine::Texture>();
    return picture->LoadImage(bytes) ? picture : nullptr;
}

// The answer to one pick, given once: the picked picture, or nothing.
struct PickOffer {
    device::PhotoGallery::PickCallback onPicked;
    bool given = false;
    void Give(std::vector<device::PhotoGallery::Item> items) {
        if (given)
            return;
        given = true;
        // The posted call carries its own copies of the callback and the items, so it does not
        // need the PickOffer to live until then.
        device::FrameCall::Post([onPicked = onPicked, items = std::move(items)] {
            if (onPicked)
                onPicked("", items);
        });
    }
};

}  // namespace

DesktopPhotoGallery::DesktopPhotoGallery(std::string folder) : folder_(std::move(folder)) {}

std::string DesktopPhotoGallery::DefaultFolder() {
    // An empty variable counts as unset. Without HOME as well, the result is ./Pictures.
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures)
        return pictures;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/Pictures";
}

std::vector<std::string> DesktopPhotoGallery::Pictures() const {
    std::vector<std::string> found;
    // With an error code, a folder that is missing or cannot be opened gives an empty list instead
    // of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (entry.is_regular_file(error) && IsPicture(entry.path()))
            found.push_back(entry.path().string());
    // Directory order is unspecified, so sorting before the cut makes the same files be kept each
    // time.
    std::sort(found.begin(), found.end());
    if (found.size() > kMaxOffered)
        found.resize(kMaxOffered);
    return found;
}

void DesktopPhotoGallery::PickImages(PickCallback onPicked) {
    auto answer = std::make_shared<PickOffer>();
    answer->onPicked = std::move(onPicked);
    std::vector<std::pair<std::string, engine::TexturePtr>> offered;
    for (const std::string& path : Pictures())
        if (engine::TexturePtr thumb = Decode(path))
            offered.emplace_back(path, std::move(thumb));
    if (offered.empty()) {
        MessagePopup::ShowNotice("No pictures",
                                 "Put a PNG or JPEG picture in " + folder_ +
                                     " to use it as your profile picture.");
        answer->Give({});
        return;
    }
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(PICKER_POPUP);
    if (popup == nullptr) {
        answer->Give({});
        return;
    }
    // A tap outside would close the popup without an answer; this way it closes by Cancel or a
    // picture, and both give one.
    popup->set_hideOnClickOverlay(false);
    popup->set_hideOnAnyButton(true);
    popup->SetLabelsTexts({"Choose a picture", ""});
    popup->SetButtonsLabels({"Cancel"});
    popup->GetButton(0)->OnClick += [answer] { answer->Give({}); };
    // The thumbnails take the card's room below the title.
    KeepPopupBoxAsDesigned(popup->gameObject());
    engine::GameObject* container = popup->container()->gameObject();
    const engine::Ref<toolkit::UIPopup> shown(popup);
    const int columns = 3;
    // Rounds up, so a part-filled row counts: 4 pictures give (4 + 2) / 3 = 2 rows.
    const int rows = static_cast<int>((offered.size() + columns - 1) / columns);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const float x = (column - 1) * (kThumbSize + kThumbGap);
        // Centres the rows around kThumbsY: two rows lie at 95 and -75, and the columns at -170, 0
        // and 170. The 2.0f matters, as whole-number division would lose the half step.
        const float y = kThumbsY + ((rows - 1) / 2.0f - row) * (kThumbSize + kThumbGap);
        engine::GameObject* thumb =
            Centered("Picture", container, {kThumbSize, kThumbSize}, {x, y})->gameObject();
        thumb->AddComponent<toolkit::RawImage>()->set_texture(offered[i].second);
        auto* button = thumb->AddComponent<toolkit::UIButton>();
        button->set_buttonName("Picture");
        // The path is copied into the handler because offered is gone by the time a thumbnail is
        // clicked.
        button->OnClick += [answer, shown, path = offered[i].first] {
            answer->Give({{path}});
            if (shown)
                shown->Hide();
        };
    }
    popup->Show();
}
