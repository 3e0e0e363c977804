#include "Scene.h"

#include "core/AnalyticsManager.h"
#include "core/RemoteLog.h"
#include "core/UpdateManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"

void BuildScene(engine::World& world) {
    engine::GameObject* managers = world.CreateObject("Managers");
    managers->AddComponent<UpdateManager>();

    engine::GameObject* analytics = world.CreateObject("Analytics");
    analytics->AddComponent<AnalyticsManager>();
    analytics->AddComponent<RemoteLog>();
}
