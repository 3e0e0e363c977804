/*
 * Works out an entry's name and where it stands: 5 s into a 2 s animation, a loop is at 1 s and a
 * one-shot at 2 s.
 */
#include "toolkit/TrackEntry.h"

#include <cmath>

namespace toolkit {

const std::string& TrackEntry::name() const {
    static const std::string empty = "<empty>";
    return animation_ != nullptr ? animation_->name : empty;
}

float TrackEntry::animationTime() const {
    const float length = duration();
    // With a length of 0, fmod would return NaN.
    if (length <= 0)
        return 0;
    if (loop)
        return std::fmod(trackTime_, length);
    return trackTime_ < length ? trackTime_ : length;
}

}  // namespace toolkit
