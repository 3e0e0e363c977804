#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/Page.h"

// A page of games. The games list keeps the items of further pages in its own list.
class GamePage : public Page, public IMergable<GamePage> {
public:
    std::vector<std::shared_ptr<GameData>> items;

    // Takes the next page's number only.
    void Merge(const GamePage& next) override;
    void Dispose() override;
    static const JsonSchema<GamePage>& Schema();
};
