// Other players' text shown through a label's markup: whatever the text, its
// escaped form shows exactly the text, with no markup taking effect.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "toolkit/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Markup of any shape is parsed without failing.
    (void)toolkit::RichText::Parse(text, 32.0f);

    const std::string escaped = toolkit::RichText::Escape(text);
    const auto runs = toolkit::RichText::Parse(escaped, 32.0f);
    if (toolkit::RichText::PlainText(runs) != text)
        std::abort();
    for (const toolkit::TextRun& run : runs)
        if (!(run.style == runs.front().style))
            std::abort();  // an escaped text carries one style throughout
    return 0;
}
