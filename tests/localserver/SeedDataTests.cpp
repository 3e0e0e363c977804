/*
 * Loads the shipped seed folder and checks that it holds what the client relies on, then spoils
 * one file at a time in a copy and checks the error that Load throws. The shipped files themselves
 * are never written to.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "localserver/SeedData.h"

namespace {

namespace fs = std::filesystem;
using localserver::SeedData;

// A copy of the shipped seed folder in which a test spoils one file.
class SeedFolder {
public:
    // The process id keeps test programs running side by side apart. A folder left by an earlier
    // process with the same id is removed first, because fs::copy fails on files that already
    // exist. Within one process the path is always the same, so two of these must not be alive at
    // once.
    SeedFolder() : path_(fs::temp_directory_path() / ("seed-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::copy(SeedData::DefaultFolder(), path_);
    }
    ~SeedFolder() { fs::remove_all(path_); }
    void Write(const std::string& file, const std::string& text) const {
        // Replaces the whole file. The temporary stream closes it at the end of the statement, so
        // Load sees the full text.
        std::ofstream(path_ / file, std::ios::trunc) << text;
    }
    void Remove(const std::string& file) const { fs::remove(path_ / file); }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

TEST(SeedData, TheShippedFolderHasWhatTheClientNeeds) {
    const SeedData seed = SeedData::Load(SeedData::DefaultFolder());
    EXPECT_NE(seed.FindTopic("59bac81d-b1f3-4de5-9c28-21bb8432f2a9"), nullptr);
    EXPECT_GE(seed.bots.size(), 3u);
    bool general = false;
    for (const auto& category : seed.categories)
        general = general || category.title == "General";
    EXPECT_TRUE(general);
    // These slugs are looked up by exact name, so renaming a character in the seed data fails
    // here.
    for (const char* slug :
         {"classic-professor", "girl-professor", "girl-scientist", "boy-scientist"})
        EXPECT_NE(seed.FindCharacter(slug), nullptr) << slug;
    for (const char* group :
         {"combos", "fifty_fifties", "time_extensions", "coins", "ad_removal", "store_front"})
        EXPECT_TRUE(seed.store.contains(group)) << group;
}

TEST(SeedData, AFaultNamesItsFile) {
    // One way to spoil the folder, with a part of the message it must lead to. Matching a part
    // leaves the rest of the wording free.
    struct Case {
        const char* name;
        const char* file;
        const char* text;  // nullptr: the file is missing
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"missing file", "bots.json", nullptr, "bots.json: cannot be read"},
        {"not JSON", "store.json", "{\"combos\": ", "store.json: not valid JSON"},
        {"too few options", "topics.json",
         R"({"categories": [{"id": "c", "title": "General", "topics": [{"id": "t", "title": "T",
             "questions": [{"id": "q", "question": "?", "options": ["a", "b"], "answer": 0}]}]}]})",
         "question q needs four options"},
        {"no bots", "bots.json", "[]", "at least one bot"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so the fault of one does not carry over into the next.
        SeedFolder folder;
        if (c.text == nullptr)
            folder.Remove(c.file);
        else
            folder.Write(c.file, c.text);
        try {
            SeedData::Load(folder.path());
            // Reached when Load accepts the spoiled folder, which is the failure this test looks
            // for.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const std::runtime_error& fault) {
            EXPECT_NE(std::string(fault.what()).find(c.expected), std::string::npos)
                << c.name << ": " << fault.what();
        }
    }
}

}  // namespace
