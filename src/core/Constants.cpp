/*
 * Keeps one shared set of links behind static accessors; Configure replaces the whole set, and
 * page addresses are built anew on each call.
 */
#include "core/Constants.h"

#include "engine/StaticState.h"

namespace {
Constants::Links links;
engine::StaticReset reset{[] { links = Constants::Links{}; }};
}  // namespace

void Constants::Configure(Links value) {
    links = std::move(value);
}
// Refers to the shared set itself, so a later Configure shows through a kept reference.
const Constants::Links& Constants::Settings() {
    return links;
}

const std::string& Constants::SUPPORT_EMAIL() {
    return links.supportEmail;
}
const std::string& Constants::WEB_SITE() {
    return links.webSite;
}
std::string Constants::TERMS_URL() {
    return links.webSite + "terms/";
}
std::string Constants::PRIVACY_URL() {
    return links.webSite + "privacy/";
}
const std::string& Constants::SUGGESTION_URL() {
    return links.suggestionUrl;
}
