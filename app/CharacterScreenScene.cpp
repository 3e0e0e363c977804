/*
 * Builds the character gallery: a stage with a large character, a column of texts and buttons
 * beside it, and a scrolling grid below. BuildCharacterScreen keeps the root inactive while it
 * adds the screen component, creates the parts and stores them in the screen's fields, then
 * activates it, so the screen starts with its references in place. The grid is left empty; the
 * screen receives two cell templates, whose build functions make a cell under a given parent, and
 * an atlas that draws cell pictures when they are asked for. Taps on cells go to the cell's own
 * Select, while the other buttons call the screen.
 */
#include "CharacterScreenScene.h"

#include <memory>
#include <string>

#include "CharactersScene.h"
#include "GamePictures.h"
#include "SceneLayout.h"
#include "Theme.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Texture.h"
#include "match/BaseCharacterPreviewUIItem.h"
#include "match/CharacterController.h"
#include "match/CharacterPreviewUIItem.h"
#include "match/CharacterScreen.h"
#include "toolkit/ContentSizeFitter.h"
#include "toolkit/GridLayoutGroup.h"
#include "toolkit/Image.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectMask2D.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/Sprite.h"
#include "toolkit/SpriteAtlas.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIView.h"
#include "ui/GlowAnimator.h"

namespace {

constexpr float kFade = 0.25f;
constexpr engine::Vector2 kCellSize{200, 240};
constexpr engine::Vector2 kGridSpacing{20, 20};
// Three columns and the two gaps between them: 3 * 200 + 2 * 20 = 640. The numbers repeat
// kCellSize.x, kGridSpacing.x and the column count set in Grid, so change them together or the row
// no longer fits.
constexpr float kGridWidth = 3 * 200 + 2 * 20;
// The character's place on its 300 x 420 stage (its feet; never the stage's
// centre, the screen takes a zero place for "not laid out") and its size.
constexpr engine::Vector3 kCharacterHome{0, -195, 0};
constexpr float kCharacterScale = 1.7f;

// The root of the screen, hidden at first under the "Screens" category; its parts use the
// "CharacterScreen" category instead.
engine::GameObject* ScreenObject(engine::GameObject* parent) {
    engine::GameObject* go = Stretched("CharacterScreen", parent)->gameObject();
    go->AddComponent<toolkit::Image>()->set_color(theme::colour::kBackground);
    FadingView(go, "Screens", "CharacterScreen", true, kFade);
    return go;
}

// A piece of the screen with its own hidden view, so that the screen can fade it in or out apart
// from the others. The object's name is also the view's name.
toolkit::UIView* Part(const char* name, engine::GameObject* parent, engine::Vector2 size,
                      engine::Vector2 position) {
    engine::GameObject* go = Centered(name, parent, size, position)->gameObject();
    return FadingView(go, "CharacterScreen", name, true, kFade);
}

// A cell's badges share one place near its top edge, y 82 to 118 in a cell that reaches 120, so
// two active at once would cover each other. Each starts inactive and waits for the cell to pick
// one.
engine::GameObject* Badge(const char* name, engine::GameObject* cell, const char* caption,
                          engine::Color colour) {
    engine::GameObject* go = theme::Panel(name, cell, {120, 36}, {0, 100}, colour,
                                          theme::corner::kSmall)
                                 ->gameObject();
    theme::ThemedLabel("Caption", go, {120, 36}, {0, 0}, caption, theme::type::kCaption);
    go->SetActive(false);
    return go;
}

// A cell's picture and its name, each fading in and out on its own.
template <typename Cell>
Cell* CellObject(const char* name, engine::GameObject* parent) {
    // Cell can be any component with _previewImage, _imageUIView, _labelUiView and Select, which
    // lets the full and the empty cell share this layout. The position given here is just a start,
    // as the grid places its children.
    engine::GameObject* go = Centered(name, parent, kCellSize, {0, 0})->gameObject();
    auto* cell = go->AddComponent<Cell>();
    engine::GameObject* picture = Centered("Picture", go, {180, 180}, {0, 20})->gameObject();
    cell->_previewImage = picture->AddComponent<toolkit::Image>();
    cell->_previewImage->set_preserveAspect(true);
    cell->_imageUIView = FadingView(picture, "CharacterCell", "Picture", true, kFade);
    // This holds just the fading view. The text is added by BuildCharacterCell, so an empty cell
    // has the view but no label in it.
    engine::GameObject* caption = Centered("Name", go, {kCellSize.x, 40}, {0, -100})->gameObject();
    cell->_labelUiView = FadingView(caption, "CharacterCell", "Name", true, kFade);
    auto* button = go->AddComponent<toolkit::UIButton>();
    button->set_buttonName(name);
    // The handler keeps a Ref and tests it before use, so a tap that arrives after the cell is
    // gone does nothing.
    button->OnClick += [cell = engine::Ref<Cell>(cell)] {
        if (cell)
            cell->Select();
    };
    return cell;
}

engine::GameObject* BuildCharacterCell(engine::GameObject* parent) {
    auto* cell = CellObject<CharacterPreviewUIItem>("CharacterPreview", parent);
    engine::GameObject* go = cell->gameObject();
    // Finds the caption object by the name CellObject gave it; the two strings must stay equal. As
    // a child of that object, the label fades with its view.
    cell->_label = theme::ThemedLabel("Label", go->Find("Name"), {kCellSize.x, 40}, {0, 0}, "",
                                      theme::type::kCaption);
    // Centred on the picture and 16 larger, 196 against 180, so the outline runs 8 outside the
    // picture on each side.
    engine::GameObject* contour = Centered("SelectionContour", go, {196, 196}, {0, 20})->gameObject();
    auto* glow = contour->AddComponent<toolkit::Image>();
    glow->set_sprite(theme::RoundedOutlineSprite(theme::corner::kMedium, 5));
    glow->set_type(toolkit::Image::Type::Sliced);
    glow->set_color(theme::colour::kHighlight);
    glow->set_raycastTarget(false);
    // The animator works on the contour's own image, so switching the contour object off hides the
    // glow and its animation together.
    auto* animator = contour->AddComponent<GlowAnimator>();
    animator->image = glow;
    cell->_glowAnimator = animator;
    cell->_selectionContour = contour;
    contour->SetActive(false);
    cell->_freeBadge = Badge("FreeBadge", go, "FREE", theme::colour::kCorrect);
    cell->_lockedBadge = Badge("LockedBadge", go, "LOCKED", theme::colour::kIncorrect);
    cell->_unlockedBadge = Badge("UnlockedBadge", go, "OWNED", theme::colour::kSecondary);
    return go;
}

engine::GameObject* BuildEmptyCell(engine::GameObject* parent) {
    return CellObject<BaseCharacterPreviewUIItem>("EmptyPreview", parent)->gameObject();
}

// Cell pictures under the names the gallery looks up: each character's
// portrait under its slug, the portrait dimmed under a padlock under
// "locked_" + slug, and "locked" for the empty places.
std::shared_ptr<toolkit::SpriteAtlas> PreviewsAtlas(const std::string& assetsFolder) {
    // The atlas is returned even when the catalogue cannot be loaded. It then holds just the
    // "locked" picture, and the failure goes to the log, so the screen can still be built.
    auto atlas = std::make_shared<toolkit::SpriteAtlas>();
    // Drawn when the gallery shows them, as are the portraits below.
    atlas->AddMadeOnDemand(
        "locked", [] { return toolkit::Sprite::Create(pictures::EmptyCharacterPlace(), "locked"); });
    std::string error;
    auto assets = LoadCharacterAssets(assetsFolder + "/data/characters.json", &error);
    if (!assets) {
        engine::Debug::LogError("Character previews: " + error);
        return atlas;
    }
    for (const CharacterAsset& asset : *assets) {
        // The slug is copied into both functions below because they run later, when the catalogue
        // loaded here is gone. A slug "fox" gives the names "fox" and "locked_fox".
        const std::string slug = asset->Slug;
        atlas->AddMadeOnDemand(slug, [slug] {
            return toolkit::Sprite::Create(pictures::CharacterPortrait(slug), slug);
        });
        atlas->AddMadeOnDemand("locked_" + slug, [slug] {
            return toolkit::Sprite::Create(pictures::LockedCharacterPortrait(slug), "locked_" + slug);
        });
    }
    return atlas;
}

// Makes the scrolling area and its empty content; cells are meant to be added under the content
// object, not under the grid object itself.
toolkit::ScrollRect* Grid(engine::GameObject* parent) {
    // Between the stage and the navigation bar.
    engine::GameObject* go = Centered("Grid", parent, {kGridWidth, 500}, {0, -258})->gameObject();
    // Invisible, but it gives the area something to take drags in the gaps between cells.
    go->AddComponent<toolkit::Image>()->set_color({0, 0, 0, 0});
    // Cells scrolled out of the grid are cut at its edges, clear of the stage and its buttons.
    go->AddComponent<toolkit::RectMask2D>();
    auto* scroll = go->AddComponent<toolkit::ScrollRect>();
    scroll->set_horizontal(false);
    scroll->set_movementType(toolkit::ScrollRect::MovementType::Clamped);
    toolkit::RectTransform* content = toolkit::RectTransform::Create("Content", go);
    // The content hangs from the top edge and stretches across the width, with its pivot at the
    // top, so added rows extend it downwards and the first row keeps its place.
    content->set_anchors({0, 1}, {1, 1});
    content->set_pivot({0.5f, 1});
    // A width delta of 0 means exactly the parent's width, 640. The height of 620 is a start
    // value; the size fitter below replaces it with what the rows need, so 4 rows take 4 * 240 + 3
    // * 20 = 1020.
    content->set_sizeDelta({0, 620});
    auto* grid = content->gameObject()->AddComponent<toolkit::GridLayoutGroup>();
    grid->set_cellSize(kCellSize);
    grid->set_spacing(kGridSpacing);
    grid->set_constraint(toolkit::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->set_constraintCount(3);
    content->gameObject()->AddComponent<toolkit::ContentSizeFitter>()->set_verticalFit(
        toolkit::ContentSizeFitter::FitMode::PreferredSize);
    scroll->set_content(content);
    return scroll;
}

}  // namespace

CharacterScreen* BuildCharacterScreen(engine::GameObject* screensParent, const char* assetsFolder) {
    engine::GameObject* go = ScreenObject(screensParent);
    go->SetActive(false);  // the designed texts are read when the screen starts
    auto* screen = go->AddComponent<CharacterScreen>();
    screen->IsConcurrentWithScreens = false;
    screen->IsConcurrentWithNavigationMenu = true;
    screen->IsConcurrentWithNotificationsPopups = true;
    // Coins earned with a video while short of them for a character.
    screen->SuitableMessagesPopup = MessageData::MessageType::Rewarded;

    // Both backgrounds have the same place and size, so one can take over from the other without a
    // jump. At 620 high around y 330 they cover 20 to 640.
    screen->_mainBgRawImage = Centered("Background", go, {720, 620}, {0, 330})
                                  ->gameObject()
                                  ->AddComponent<toolkit::RawImage>();
    screen->_newBgRawImage = Centered("NextBackground", go, {720, 620}, {0, 330})
                                 ->gameObject()
                                 ->AddComponent<toolkit::RawImage>();
    // The backgrounds lie behind the buttons and texts at the top and must not take taps.
    for (const auto& image : {screen->_mainBgRawImage, screen->_newBgRawImage})
        image->set_raycastTarget(false);

    // Under the character's feet, clear of the select button: a pool of light.
    toolkit::UIView* spotlight = Part("Spotlight", go, {260, 50}, {-120, 45});
    auto* light = spotlight->gameObject()->AddComponent<toolkit::Image>();
    theme::MakeCircle(light);
    light->set_color({1, 1, 0.8f, 0.3f});
    light->set_raycastTarget(false);
    screen->_spotlightUIView = spotlight;
    // On the background, above the grid. The character's home is its place
    // on the stage: feet on the spotlight, drawn larger than in a fight.
    engine::GameObject* stage = Centered("Stage", go, {300, 420}, {-120, 235})->gameObject();
    screen->_character = BuildCharacterView(stage, CharacterSkeleton(assetsFolder));
    screen->_character->transform().set_localPosition(kCharacterHome);
    // The view's pivot is at its bottom centre, so scaling makes the character grow upwards from
    // its feet: the 240 x 360 view becomes 408 x 612 and the feet stay put.
    screen->_character->transform().set_localScale({kCharacterScale, kCharacterScale, 1});

    // The bar covers y 120 to 540 at x 200, and the name, description, price and bundle badge are
    // laid inside that span, with the select button below it at 40 to 120. They are siblings of
    // the bar, not children, so each fades by its own view.
    screen->_textBarUiView = Part("TextBar", go, {300, 420}, {200, 330});
    auto* bar = screen->_textBarUiView->gameObject()->AddComponent<toolkit::Image>();
    bar->set_color({0, 0, 0, 0.4f});
    theme::Round(bar, theme::corner::kLarge);
    screen->_characterNameUiView = Part("Name", go, {280, 60}, {200, 500});
    screen->_characterNameLabel =
        theme::ThemedLabel("Label", screen->_characterNameUiView->gameObject(), {280, 60}, {0, 0},
                           "", theme::type::kHeading, toolkit::TextAnchor::MiddleCenter,
                           theme::colour::kHighlight);
    screen->_characterInfoUiView = Part("Description", go, {270, 220}, {200, 360});
    screen->_characterInfoLabel = Label("Label", screen->_characterInfoUiView->gameObject(),
                                        {270, 220}, {0, 0}, "", theme::type::kCaption);
    screen->_priceUiView = Part("Price", go, {280, 50}, {200, 220});
    // The text is a pattern rather than a price: {0} stands for the number, and the screen reads
    // such designed texts when it starts. Filling it in here would lose the pattern.
    screen->_priceLabel =
        theme::ThemedLabel("Label", screen->_priceUiView->gameObject(), {280, 50}, {0, 0},
                           "{0} coins", theme::type::kBody, toolkit::TextAnchor::MiddleCenter,
                           theme::colour::kGold);
    screen->_unlockBadgeUIView = Part("BundleBadge", go, {280, 50}, {200, 160});
    // The button sits inside the badge's view, so it appears and goes with the badge.
    theme::ThemedButton("UnlockWithBundle", screen->_unlockBadgeUIView->gameObject(), {280, 50},
                        {0, 0}, "In a bundle", theme::ButtonStyle::Secondary,
                        theme::type::kCaption)
        ->OnClick += engine::Delegate<>::Bind(screen, &CharacterScreen::UnlockWithBundle);
    screen->_selectButtonUiView = Part("SelectButton", go, {240, 80}, {200, 80});
    toolkit::UIButton* select =
        theme::ThemedButton("Select", screen->_selectButtonUiView->gameObject(), {240, 80},
                            {0, 0}, "SELECT", theme::ButtonStyle::Primary, theme::type::kHeading);
    // One button serves both selecting and unlocking, so its label is handed to the screen as
    // well, to let the caption follow the character's state.
    select->OnClick += engine::Delegate<>::Bind(screen, &CharacterScreen::SelectOrUnlockCharacter);
    screen->_selectButtonLabel = select->label();

    theme::ThemedButton("Back", go, {140, 70}, {-280, 590}, "Back", theme::ButtonStyle::Quiet)
        ->OnClick += engine::Delegate<>::Bind(screen, &CharacterScreen::Back);
    theme::ThemedButton("Play", go, {140, 70}, {280, 590}, "Play", theme::ButtonStyle::Primary)
        ->OnClick += engine::Delegate<>::Bind(screen, &CharacterScreen::OpenPlayGameScreen);

    screen->_scroll = Grid(go);
    // This reads the catalogue file on its own, apart from the list that BuildCharacters loads.
    screen->_previewsAtlas = PreviewsAtlas(assetsFolder);
    // The templates take functions, not finished cells; each copy is built under the parent it is
    // given. The names match those the cell builders give their objects.
    screen->_characterPreviewTemplate = engine::Prefab::Create("CharacterPreview", BuildCharacterCell);
    screen->_baseCharacterPreviewTemplate = engine::Prefab::Create("EmptyPreview", BuildEmptyCell);
    // Must stay last: the screen may start on activation, and by now its fields are filled.
    go->SetActive(true);
    return screen;
}
