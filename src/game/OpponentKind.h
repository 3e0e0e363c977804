#pragma once

#include <memory>
#include <string_view>

class BaseUserData;

// The part of a design event that names the kind of opponent a game is
// started against; empty when the opponent is none of the kinds.
std::string_view OpponentKind(const std::shared_ptr<BaseUserData>& opponent);
