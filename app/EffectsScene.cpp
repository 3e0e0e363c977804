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
#include "toolkit/Canvas.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/RectTransform.h"
#include "toolkit/SkeletonGraphic.h"

namespace {

toolkit::SkeletonGraphic* EffectGraphic(const char* name, engine::GameObject* canvas,
                                        const std::string& skeletonFile) {
    std::string error;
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

toolkit::SoundCue Effect(const char* name) {
    return {"Effects", name};
}

}  // namespace

EffectsManager* BuildEffects(engine::World& world, const std::string& assetsFolder) {
    engine::GameObject* effects = world.CreateObject("Effects");
    effects->SetActive(false);

    auto* camera = effects->AddComponent<engine::Camera>();
    camera->set_clearFlags(engine::Camera::ClearFlags::SolidColor);
    camera->set_backgroundColor(engine::Color::clear());
    camera->set_targetTexture(std::make_shared<engine::RenderTexture>(engine::Screen::width(),
                                                                      engine::Screen::height(), 0));

    toolkit::RectTransform* canvas = toolkit::RectTransform::Create("EffectsCanvas", effects);
    auto* canvasComponent = canvas->gameObject()->AddComponent<toolkit::Canvas>();
    canvasComponent->set_renderMode(toolkit::Canvas::RenderMode::ScreenSpaceCamera);
    canvasComponent->set_worldCamera(camera);

    const std::string skeletons = assetsFolder + "/skeletons/";
    auto* manager = effects->AddComponent<EffectsManager>();
    manager->_camera = camera;
    manager->_vsAnimationGraphic = EffectGraphic("VS", canvas->gameObject(), skeletons + "vs.json");
    manager->_introAnimationGraphic =
        EffectGraphic("Intro", canvas->gameObject(), skeletons + "intro.json");
    manager->_courtainAnimationGraphic =
        EffectGraphic("Curtain", canvas->gameObject(), skeletons + "curtain.json");

    auto* particles = engine::GameObject::Create("WinParticles", canvas->gameObject())
                          ->AddComponent<toolkit::ParticleSystem>();
    particles->playOnAwake = false;
    particles->looping = true;
    manager->_winParticles = particles;

    manager->_whooshInAudio = Effect("WhooshIn");
    manager->_whooshOutAudio = Effect("WhooshOut");
    manager->_logoAudio = Effect("Logo");
    manager->_fightAnnouncementAudio = Effect("FightAnnouncement");

    effects->SetActive(true);
    return manager;
}
