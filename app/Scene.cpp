#include "Scene.h"

#include "CaptureScene.h"
#include "core/UpdateManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"

void BuildScene(engine::World& world) {
    engine::GameObject* managers = world.CreateObject("Managers");
    managers->AddComponent<UpdateManager>();

    BuildCaptureScene(world);
}
