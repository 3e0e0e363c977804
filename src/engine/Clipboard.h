#pragma once

#include <string>

namespace engine {

// The system clipboard. The text is kept for the process and, while a window
// system is running, handed to the desktop's clipboard and read back from it.
class Clipboard {
public:
    static void Set(const std::string& text);
    static const std::string& Get();
};

}  // namespace engine
