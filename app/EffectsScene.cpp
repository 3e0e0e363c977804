/*
 * Builds, under one root object, a camera that draws a canvas of skeleton effects into a texture
 * instead of straight onto the screen. The root stays inactive while the graphics, captions,
 * particles and sound cues are made and handed to the manager, and is activated as the last step.
 * A skeleton that fails to load is logged and leaves its manager field null; its captions are then
 * skipped and the rest is still built.
 */
#include "EffectsScene.h"

#include <memory>

#include "SceneLayout.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/RenderTexture.h"
#include "engine/World.h"
#include "match/EffectsManager.h"
#include "toolkit/BoneFollower.h"
#include "toolkit/Canvas.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SkeletonGraphic.h"
#include "toolkit/Text.h"

namespace {

toolkit::SkeletonGraphic* EffectGraphic(const char* name, engine::GameObject* canvas,
                                        const std::string& skeletonFile) {
    std::string error;
    // Loaded before the object is created, so a bad file leaves no empty child under the canvas
    // and the caller just gets null.
    toolkit::SkeletonDataPtr data = toolkit::SkeletonData::LoadFile(skeletonFile, &error);
    if (!data) {
        engine::Debug::LogError("Effects: " + error);
        return nullptr;
    }
    auto* graphic = Stretched(name, canvas)->gameObject()->AddComponent<toolkit::SkeletonGraphic>();
    graphic->set_raycastTarget(false);
    graphic->SetSkeletonData(std::move(data));
    return graphic;
}

// Texts as designed: what each effect announces.
constexpr const char* kVersus = "VS";
constexpr const char* kFight = "Fight!";
constexpr const char* kWin = "You win!";
constexpr const char* kLoss = "You lost!";
constexpr const char* kTie = "It's a tie!";
constexpr const char* kBrand = "Quiz Fight";
constexpr engine::Color kOnBanner{0.08f, 0.1f, 0.22f, 1};
constexpr engine::Color kOnDark{1, 1, 1, 1};

// A caption that rides a bone of an effect and shows with it; a skeleton
// keeps a caption's bone off the screen while another animation plays.
void Caption(toolkit::SkeletonGraphic* graphic, const char* bone, const char* text,
             engine::Vector2 size, float fontSize, engine::Color colour) {
    // Null when EffectGraphic could not load the skeleton the caption belongs to.
    if (graphic == nullptr)
        return;
    toolkit::Text* label = Label(bone, graphic->gameObject(), size, {0, 0}, text, fontSize);
    label->set_color(colour);
    // The label is created at the graphic's centre and placed by the follower from then on, so the
    // name passed in has to match a bone of the skeleton file.
    auto* follower = label->gameObject()->AddComponent<toolkit::BoneFollower>();
    follower->skeletonGraphic = graphic;
    follower->boneName = bone;
}

toolkit::SoundCue Effect(const char* name) {
    return {"Effects", name};
}

}  // namespace

EffectsManager* BuildEffects(engine::World& world, const std::string& assetsFolder) {
    engine::GameObject* effects = world.CreateObject("Effects");
    effects->SetActive(false);

    auto* camera = effects->AddComponent<engine::Camera>();
    camera->set_clearFlags(engine::Camera::ClearFlags::SolidColor);
    // Transparent, so that what lies under the texture's picture shows through wherever no effect
    // is drawn.
    camera->set_backgroundColor(engine::Color::clear());
    // The size is read once, while building; nothing here resizes the texture if the screen
    // changes later.
    camera->set_targetTexture(std::make_shared<engine::RenderTexture>(engine::Screen::width(),
                                                                      engine::Screen::height(), 0));

    toolkit::RectTransform* canvas = toolkit::RectTransform::Create("EffectsCanvas", effects);
    auto* canvasComponent = canvas->gameObject()->AddComponent<toolkit::Canvas>();
    canvasComponent->set_renderMode(toolkit::Canvas::RenderMode::ScreenSpaceCamera);
    // In camera mode the canvas is rendered by this camera, which is what brings the graphics into
    // the texture.
    canvasComponent->set_worldCamera(camera);

    const std::string skeletons = assetsFolder + "/skeletons/";
    auto* manager = effects->AddComponent<EffectsManager>();
    manager->_camera = camera;
    manager->_vsAnimationGraphic = EffectGraphic("VS", canvas->gameObject(), skeletons + "vs.json");
    manager->_introAnimationGraphic =
        EffectGraphic("Intro", canvas->gameObject(), skeletons + "intro.json");
    manager->_courtainAnimationGraphic =
        EffectGraphic("Curtain", canvas->gameObject(), skeletons + "curtain.json");

    Caption(manager->_vsAnimationGraphic.get(), "caption", kVersus, {200, 120}, 96, kOnDark);
    toolkit::SkeletonGraphic* intro = manager->_introAnimationGraphic.get();
    Caption(intro, "fight_caption", kFight, {560, 160}, 96, kOnBanner);
    Caption(intro, "win_caption", kWin, {560, 160}, 88, kOnBanner);
    Caption(intro, "loss_caption", kLoss, {560, 160}, 88, kOnBanner);
    Caption(intro, "tie_caption", kTie, {560, 160}, 80, kOnBanner);
    Caption(manager->_courtainAnimationGraphic.get(), "logo", kBrand, {236, 200}, 38, kOnBanner);

    auto* particles = engine::GameObject::Create("WinParticles", canvas->gameObject())
                          ->AddComponent<toolkit::ParticleSystem>();
    // Activating the root at the end would otherwise start the particles at once; looping then
    // keeps them going from the moment they are played.
    particles->playOnAwake = false;
    particles->looping = true;
    manager->_winParticles = particles;

    manager->_whooshInAudio = Effect("WhooshIn");
    manager->_whooshOutAudio = Effect("WhooshOut");
    manager->_logoAudio = Effect("Logo");
    manager->_fightAnnouncementAudio = Effect("FightAnnouncement");

    // Kept last: the components wake with the manager's references and cues already in place.
    effects->SetActive(true);
    return manager;
}
