#include "Scene.h"

#include "UiSceneData.h"

#include "core/UpdateManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"

void BuildScene(engine::World& world) {
    engine::GameObject* managers = world.CreateObject("Managers");
    managers->AddComponent<UpdateManager>();
    LoadUiSceneData(CLIENT_ASSETS_DIR);
}
