/*
 * Extends Page with its entries, held by shared pointers, so a copied page refers to the same
 * connection objects.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConnectionData.h"
#include "data/Page.h"

// A page of the player's connections.
class ConnectionPage : public Page {
public:
    std::vector<std::shared_ptr<ConnectionData>> items;

    static const JsonSchema<ConnectionPage>& Schema();
};
