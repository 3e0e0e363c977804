// Every server answer the client reads: any text either reads into its record
// or is refused as unreadable (JsonReadError); nothing else escapes, and
// writing and reading a record again settles on one text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "QuietLog.h"
#include "data/ChatConversationPage.h"
#include "data/ChatData.h"
#include "data/ChatPage.h"
#include "data/CurrenciesData.h"
#include "data/FullShopData.h"
#include "data/GameData.h"
#include "data/GamePage.h"
#include "data/JsonRecord.h"
#include "data/LeaderboardPage.h"
#include "data/MissionsPage.h"
#include "data/OverviewData.h"
#include "data/QuestionData.h"
#include "data/QuestionOutcome.h"
#include "data/TournamentData.h"
#include "data/TournamentLeaderboardPage.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "data/UserStatsPage.h"

namespace {

template <typename T>
void ReadWriteRead(std::string_view text, JsonReadMode mode) {
    std::shared_ptr<T> record;
    try {
        record = JsonRecord::Parse<T>(text, mode);
    } catch (const JsonReadError&) {
        return;  // refused as unreadable: the answer's failure path
    }
    // Members read by a converter (currency differences, prices) are written
    // as plain objects that the converter does not read back, so the first
    // write may lose them; from the second round on the text must not change.
    const Json written = JsonRecord::ToJson(*JsonRecord::Read<T>(JsonRecord::ToJson(*record)));
    const Json rewritten = JsonRecord::ToJson(*JsonRecord::Read<T>(written));
    if (rewritten != written) {
        std::fprintf(stderr, "written:   %s\nrewritten: %s\n", JsonText::Compact(written).c_str(),
                     JsonText::Compact(rewritten).c_str());
        std::abort();
    }
}

using Reader = void (*)(std::string_view, JsonReadMode);
constexpr Reader kReaders[] = {
    &ReadWriteRead<OverviewData>,   &ReadWriteRead<GamePage>,
    &ReadWriteRead<GameData>,       &ReadWriteRead<UserData>,
    &ReadWriteRead<UserFullData>,   &ReadWriteRead<CurrenciesData>,
    &ReadWriteRead<FullShopData>,   &ReadWriteRead<MissionsPage>,
    &ReadWriteRead<ChatPage>,       &ReadWriteRead<UserStatsPage>,
    &ReadWriteRead<LeaderboardPage>, &ReadWriteRead<TournamentData>,
    &ReadWriteRead<TournamentLeaderboardPage>, &ReadWriteRead<QuestionData>,
    &ReadWriteRead<QuestionOutcome>, &ReadWriteRead<ChatConversationPage>,
    &ReadWriteRead<ChatData>,
};
constexpr std::size_t kReaderCount = sizeof(kReaders) / sizeof(kReaders[0]);

}  // namespace

// The first byte picks the record and the reading mode; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLogOnce();
    if (size == 0)
        return 0;
    const std::size_t reader = data[0] % kReaderCount;
    const JsonReadMode mode = (data[0] / kReaderCount) % 2 == 0 ? JsonReadMode::Defaults
                                                                 : JsonReadMode::Strict;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    kReaders[reader](text, mode);
    return 0;
}
