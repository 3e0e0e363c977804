/*
 * Turns the analytics enums into fixed names and builds the default implementation. Each ToString
 * overload is picked by the enum's own type; scoped enums do not convert to one another, so a
 * value cannot land in another enum's table. Undefined leaves its switch by break and shares the
 * final return with a number that matches no enumerator.
 */
#include "device/GameplayAnalytics.h"

#include "device/CallRecorder.h"
#include "device/DesktopGameplayAnalytics.h"

namespace device {

std::string GameplayAnalytics::ToString(ProgressionStatus status) {
    // With no default case, compilers can warn about an enumerator that was added but not named
    // here.
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
        case ProgressionStatus::Undefined:
            break;
    }
    return "Undefined";
}

std::string GameplayAnalytics::ToString(ResourceFlowType flow) {
    switch (flow) {
        case ResourceFlowType::Source:
            return "Source";
        case ResourceFlowType::Sink:
            return "Sink";
        case ResourceFlowType::Undefined:
            break;
    }
    return "Undefined";
}

// AdEvent starts with its action and type Undefined, so an event whose fields were not filled in
// reads "Undefined" for both.
std::string GameplayAnalytics::ToString(AdAction action) {
    switch (action) {
        case AdAction::Loaded:
            return "Loaded";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Undefined:
            break;
    }
    return "Undefined";
}

std::string GameplayAnalytics::ToString(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::OfferWall:
            return "OfferWall";
        case AdType::Undefined:
            break;
    }
    return "Undefined";
}

// Unknown and Undefined are separate values with separate names. AdEvent holds its error as an
// optional, so the absence of an error needs neither.
std::string GameplayAnalytics::ToString(AdError error) {
    switch (error) {
        case AdError::Unknown:
            return "Unknown";
        case AdError::Offline:
            return "Offline";
        case AdError::NoFill:
            return "NoFill";
        case AdError::InternalError:
            return "InternalError";
        case AdError::InvalidRequest:
            return "InvalidRequest";
        case AdError::UnableToPrecache:
            return "UnableToPrecache";
        case AdError::Undefined:
            break;
    }
    return "Undefined";
}

std::string GameplayAnalytics::ToString(ErrorSeverity severity) {
    switch (severity) {
        case ErrorSeverity::Debug:
            return "Debug";
        case ErrorSeverity::Info:
            return "Info";
        case ErrorSeverity::Warning:
            return "Warning";
        case ErrorSeverity::Error:
            return "Error";
        case ErrorSeverity::Critical:
            return "Critical";
        case ErrorSeverity::Undefined:
            break;
    }
    return "Undefined";
}

// Each call makes a new recorder and a new service around it, so two results do not share a
// recorder object.
std::shared_ptr<GameplayAnalytics> GameplayAnalytics::CreateDefault() {
    return std::make_shared<DesktopGameplayAnalytics>(std::make_shared<CallRecorder>());
}

}  // namespace device
