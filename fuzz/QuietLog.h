#pragma once
// Writing the log costs an input more than the reading it is about, and an
// input's own errors are expected: the targets keep it off.
#include "engine/Debug.h"

namespace fuzzsupport {

inline void QuietLog() {
    engine::Debug::SetLogEnabled(false);
    engine::Debug::SetConsoleOutput(false);
}

// For the targets without a world: nothing turns the log on again, so once
// per process is enough.
inline void QuietLogOnce() {
    static const bool quiet = (QuietLog(), true);
    (void)quiet;
}

}  // namespace fuzzsupport
