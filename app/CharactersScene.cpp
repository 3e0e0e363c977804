/*
 * Loads the character catalogue and the shared skeleton, and builds the stage on which fighters
 * stand. LoadCharacterAssets turns the JSON file into a list of assets whose pictures are drawn
 * lazily, and fails as a whole with a reason. BuildCharacterView makes one fighter from skeleton
 * data. BuildCharacters ties these together under an inactive root: a camera and canvas, the asset
 * list, and the roster with its four anchors and fighter template. It activates the root at the
 * end, when the references are set.
 */
#include "CharactersScene.h"

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "GamePictures.h"
#include "SceneLayout.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "match/CharactersManager.h"
#include "toolkit/Canvas.h"
#include "toolkit/RectTransform.h"
#include "toolkit/RichText.h"
#include "toolkit/SkeletonGraphic.h"

namespace {

using nlohmann::json;

// "Database/Name"; a name without a database is left unset.
toolkit::SoundCue Cue(const json& value) {
    // The first slash splits the text: "Hits/Punch" gives database "Hits" and name "Punch", and
    // later slashes stay in the name. A value that is not a string gives an unset cue.
    if (!value.is_string())
        return {};
    const std::string text = value.get<std::string>();
    const auto slash = text.find('/');
    if (slash == std::string::npos)
        return {};
    return {text.substr(0, slash), text.substr(slash + 1)};
}

// Keeps the file's order and drops entries that give no set cue. A missing key or a value that is
// not an array gives an empty list, not an error.
std::vector<toolkit::SoundCue> Cues(const json& sounds, const char* key) {
    std::vector<toolkit::SoundCue> cues;
    auto it = sounds.find(key);
    if (it != sounds.end() && it->is_array())
        for (const json& item : *it)
            if (toolkit::SoundCue cue = Cue(item); cue.IsSet())
                cues.push_back(std::move(cue));
    return cues;
}

toolkit::SoundCue CueAt(const json& sounds, const char* key) {
    auto it = sounds.find(key);
    return it != sounds.end() ? Cue(*it) : toolkit::SoundCue{};
}

// Where the fighters stand on the 720 x 1280 stage, and how far off stage
// the pre-fight pair starts.
constexpr engine::Vector2 kViewSize{240, 360};
// Fighters stand 170 either side of the centre. With views 240 wide, that leaves 340 - 240 = 100
// between them.
constexpr engine::Vector2 kFightPlayer{-170, -260};
constexpr engine::Vector2 kFightOpponent{170, -260};
constexpr engine::Vector2 kPrefightPlayer{-170, 40};
constexpr engine::Vector2 kPrefightOpponent{170, 40};
// Enough to clear the stage: a fighter at 170 moved 600 outwards stands at 770, and its near edge,
// at 650, is past the stage's half width of 360.
constexpr engine::Vector3 kPrefightOffset{600, 0, 0};

engine::GameObject* AnchorAt(const char* name, engine::GameObject* stage, engine::Vector2 at) {
    return Centered(name, stage, {0, 0}, at)->gameObject();
}

// The opponent's side of the stage is mirrored, so that the two fighters face
// each other and every blow goes towards the other side.
engine::GameObject* MirroredAnchorAt(const char* name, engine::GameObject* stage,
                                     engine::Vector2 at) {
    // The flip is on the anchor, so whatever is placed under it is mirrored without changing the
    // fighter's own scale.
    engine::GameObject* anchor = AnchorAt(name, stage, at);
    anchor->transform().set_localScale({-1, 1, 1});
    return anchor;
}

// The fallback covers a missing key and a value of another type alike.
std::string Text(const json& object, const char* key, const std::string& fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

// All or nothing: one bad entry rejects the whole catalogue, and a returned list has at least one
// character. The error text starts with the file's path, and error may be null when the caller
// does not need it.
std::optional<std::vector<CharacterAsset>> LoadCharacterAssets(const std::string& file,
                                                               std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr)
            *error = file + ": " + reason;
        return std::nullopt;
    };
    std::ifstream in(file);
    if (!in)
        return fail("cannot be read");
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object,
    // so the check below handles it too.
    const json doc = json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("characters") || !doc["characters"].is_array())
        return fail("must be an object with a \"characters\" array");
    // Sounds are optional; without them the lookups below run on an empty object and leave the
    // cues unset.
    const json sounds =
        doc.contains("sounds") && doc["sounds"].is_object() ? doc["sounds"] : json::object();
    std::vector<CharacterAsset> assets;
    for (const json& item : doc["characters"]) {
        if (!item.is_object() || !item.contains("slug") || !item["slug"].is_string())
            return fail("every character needs a slug");
        auto asset = std::make_shared<CharacterScriptableData>();
        asset->Slug = item["slug"].get<std::string>();
        // An entry with just the slug "fox" uses the skin "fox".
        asset->SkinName = Text(item, "skin", asset->Slug);
        // When the text does not parse as a colour, the character simply gets no background. The
        // colour is copied into the function because the texture is drawn later.
        if (auto colour = toolkit::RichText::ParseColor(Text(item, "background", "")))
            asset->BgTexture = engine::LazyTexture(
                [colour = *colour] { return pictures::CharacterBackdrop(colour); });
        asset->PortraitTexture =
            engine::LazyTexture([slug = asset->Slug] { return pictures::CharacterPortrait(slug); });
        // The sounds come from the top of the file, not from the entry, so the characters share
        // the same cues.
        asset->FightBgAudioClip = CueAt(sounds, "fightMusic");
        asset->FallAudioClip = CueAt(sounds, "fall");
        asset->HurtAudioClip = CueAt(sounds, "hurt");
        asset->PunchAudioClips = Cues(sounds, "punch");
        asset->ThrowAudioClips = Cues(sounds, "throw");
        asset->ThrowImpactAudioClips = Cues(sounds, "throwImpact");
        assets.push_back(std::move(asset));
    }
    // An empty array is treated as a failure, so callers need no separate check for an empty list.
    if (assets.empty())
        return fail("the catalogue must not be empty");
    return assets;
}

// A failed load is logged here and gives null, so callers need not report it again.
toolkit::SkeletonDataPtr CharacterSkeleton(const std::string& assetsFolder) {
    std::string error;
    toolkit::SkeletonDataPtr data =
        toolkit::SkeletonData::LoadFile(assetsFolder + "/skeletons/character.json", &error);
    if (!data)
        engine::Debug::LogError("Characters: " + error);
    return data;
}

CharacterController* BuildCharacterView(engine::GameObject* parent, toolkit::SkeletonDataPtr data) {
    toolkit::RectTransform* view = toolkit::RectTransform::Create("Character", parent);
    view->set_sizeDelta(kViewSize);
    // The pivot at the bottom centre puts the feet on the parent's origin, which is why the
    // anchors need just a point and no size.
    view->set_pivot({0.5f, 0});
    auto* graphic = Stretched("Skeleton", view->gameObject())
                        ->gameObject()
                        ->AddComponent<toolkit::SkeletonGraphic>();
    graphic->set_raycastTarget(false);
    graphic->rectTransform()->set_pivot({0.5f, 0});
    graphic->SetSkeletonData(std::move(data));
    auto* character = view->gameObject()->AddComponent<CharacterController>();
    character->_audioMixerGroup = kSoundEffectsMixerGroup;
    return character;
}

void BuildCharacters(engine::World& world, const std::string& assetsFolder) {
    engine::GameObject* characters = world.CreateObject("Characters");
    // Kept inactive until the end, so that the components do not start before their fields are
    // set.
    characters->SetActive(false);

    auto* camera = characters->AddComponent<engine::Camera>();
    camera->set_clearFlags(engine::Camera::ClearFlags::SolidColor);
    // Clears to transparent, so the camera's picture has no backdrop of its own around the
    // fighters.
    camera->set_backgroundColor(engine::Color::clear());
    toolkit::RectTransform* stage = toolkit::RectTransform::Create("CharacterStage", characters);
    auto* canvas = stage->gameObject()->AddComponent<toolkit::Canvas>();
    canvas->set_renderMode(toolkit::Canvas::RenderMode::ScreenSpaceCamera);
    canvas->set_worldCamera(camera);

    auto* assets = characters->AddComponent<CharacterAssetManager>();
    std::string error;
    // A bad catalogue is logged and the asset list is not assigned, but the stage and roster are
    // still built.
    if (auto catalogue = LoadCharacterAssets(assetsFolder + "/data/characters.json", &error))
        assets->_characters = std::move(*catalogue);
    else
        engine::Debug::LogError("Characters: " + error);
    auto* roster = characters->AddComponent<CharactersManager>();
    roster->_camera = camera;
    roster->_fightPlayerTransform = AnchorAt("FightPlayer", stage->gameObject(), kFightPlayer);
    roster->_fightOpponentTransform =
        MirroredAnchorAt("FightOpponent", stage->gameObject(), kFightOpponent);
    roster->_playerPrefightTransform =
        AnchorAt("PrefightPlayer", stage->gameObject(), kPrefightPlayer);
    roster->_opponentPrefightTransform =
        MirroredAnchorAt("PrefightOpponent", stage->gameObject(), kPrefightOpponent);
    roster->_prefightOffset = kPrefightOffset;
    // Without a skeleton the template is left unset. Otherwise the build function keeps the data,
    // and the fighters made from the template share it.
    if (toolkit::SkeletonDataPtr skeleton = CharacterSkeleton(assetsFolder)) {
        roster->_controllerTemplate =
            engine::Prefab::Create("Character", [skeleton](engine::GameObject* parent) {
                return BuildCharacterView(parent, skeleton)->gameObject();
            });
    }
    characters->SetActive(true);
}
