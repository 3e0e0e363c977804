/*
 * Checks that the desktop URL opener starts its helper program with the address as one literal
 * argument, and that a refused address or a helper that can't be started gives false. MakeOpener
 * writes a small shell script that records its arguments at the fixture's output path. ReadOutput
 * then polls for that file, which allows for a script still running when OpenURL returns.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "device/DesktopUrlOpener.h"
#include "support/TestWorld.h"

namespace {

class UrlOpenerTest : public testsupport::WorldTest {
protected:
    // A stand-in opener that writes how many arguments it got and each one on
    // its own line.
    std::string MakeOpener() {
        const std::string script = world.dataPath() + "/opener.sh";
        // The stream is a temporary, so the script is flushed and closed by the end of this
        // statement, before it is made executable and run. It builds its record under a .tmp name
        // and moves it into place, so ReadOutput never finds a half-written file.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out=\""
                              << output
                              << "\"\n"
                                 "echo \"$#\" > \"$out.tmp\"\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                                 "mv \"$out.tmp\" \"$out\"\n";
        ::chmod(script.c_str(), 0700);
        return script;
    }
    std::string ReadOutput() {
        // At most 500 waits of 10 ms, about five seconds. If the file never appears, the result is
        // an empty string and the caller's comparison fails.
        for (int i = 0; i < 500 && !std::filesystem::exists(output); ++i)
            ::usleep(10000);
        std::ifstream in(output);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string output = world.dataPath() + "/opened.txt";
};

TEST_F(UrlOpenerTest, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    device::DesktopUrlOpener opener(MakeOpener());
    const std::string marker = world.dataPath() + "/shell-ran";
    const std::string url = "https://example.com/?q=$(touch%20" + marker + ")&a=`id`;x|y'\"";
    ASSERT_TRUE(opener.OpenURL(url));
    // The leading 1 is the argument count; the unchanged text after it shows nothing was expanded
    // or split.
    EXPECT_EQ(ReadOutput(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(opener.opened(), std::vector<std::string>{url});
}

TEST_F(UrlOpenerTest, OpensWebAndMailAddressesOnly) {
    device::DesktopUrlOpener opener(MakeOpener());
    const char* refused[] = {
        "file:///etc/passwd", "-–help",        "--help https://x", "javascript:x",
        "https://x y",        "https://x\nrm", "mailto:",          "no-scheme"};
    for (const char* url : refused)
        EXPECT_FALSE(opener.OpenURL(url)) << url;
    EXPECT_EQ(opener.refused().size(), std::size(refused));
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_FALSE(std::filesystem::exists(output));

    ASSERT_TRUE(opener.OpenURL("mailto:support@example.com?subject=Bug+reported+by+ada&body="));
    EXPECT_EQ(ReadOutput(), "1\nmailto:support@example.com?subject=Bug+reported+by+ada&body=\n");
}

TEST_F(UrlOpenerTest, OpensTheAppsStorePage) {
    device::DesktopUrlOpener opener(MakeOpener());
    ASSERT_TRUE(opener.OpenURL("market://details?id=com.example.quiz"));
    EXPECT_EQ(ReadOutput(), "1\nmarket://details?id=com.example.quiz\n");
}

TEST_F(UrlOpenerTest, AMissingOpenerIsAFailureNotACrash) {
    device::DesktopUrlOpener opener("no-such-opener-program");
    EXPECT_FALSE(opener.OpenURL("https://example.com"));
    EXPECT_TRUE(opener.opened().empty());
}

}  // namespace
