#pragma once

#include <memory>
#include <string>

#include "core/AnalyticsManager.h"
#include "core/RemoteLog.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/AnalyticsServices.h"
#include "engine/GameObject.h"
#include "support/TestWorld.h"

// A scene with the analytics wrapper and the remote log on one object, the
// analytics services recording in memory, and the first frame run so both
// components have started.
class AnalyticsSceneTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        sent = device::AnalyticsServices::InstallRecorders();
        engine::GameObject* go = world.world().CreateObject("Analytics");
        analytics = go->AddComponent<AnalyticsManager>();
        remoteLog = go->AddComponent<RemoteLog>();
        world.RunFrames(1);
        ClearRecorders();
    }

    void ClearRecorders() {
        sent.gameplayAnalytics->Clear();
        sent.backEnd->Clear();
        sent.attribution->Clear();
        sent.remoteLog->Clear();
    }

    static std::shared_ptr<UserFullData> Player(const std::string& id) {
        auto player = std::make_shared<UserFullData>();
        player->user = std::make_shared<UserData>();
        player->user->id = id;
        return player;
    }

    device::AnalyticsServices::Recorders sent;
    AnalyticsManager* analytics = nullptr;
    RemoteLog* remoteLog = nullptr;
};
