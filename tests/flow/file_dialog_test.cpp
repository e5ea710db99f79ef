// The desktop file dialog on Unix: zenity gets the title, the filters and a size that fits
// the game's 1024 x 768 screen, and its answer comes back as the chosen path. A stand-in
// zenity on the PATH writes down its arguments and answers as the test asks.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace {

namespace fs = std::filesystem;

class FileDialog : public ::testing::Test {
protected:
    FileDialog() {
        folder_ = fs::temp_directory_path() / ("kelove-dialog-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        if (const char* p = std::getenv("PATH")) oldPath_ = p;
        ::setenv("PATH", folder_.c_str(), 1);
    }
    ~FileDialog() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // A zenity that writes its arguments one a line, prints `answer` and exits with `code`.
    void fakeZenity(const std::string& answer, int code) {
        const fs::path script = folder_ / "zenity";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (folder_ / "args").string() << "'\nprintf '%s\\n' '" << answer
                              << "'\nexit " << code << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    std::vector<std::string> arguments() const {
        std::ifstream in(folder_ / "args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path folder_;
    std::string oldPath_;
};

TEST_F(FileDialog, AsksForASizeThatFitsTheScreenAndReturnsTheChoice) {
    fakeZenity("/home/hrac/hudba/bitva.mp3", 0);
    bool started = false;
    const auto chosen = platform::desktopFileDialog("Vyber hudbu", "Hudba|*.mp3;*.wav", started, nullptr);
    EXPECT_TRUE(started);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, "/home/hrac/hudba/bitva.mp3");

    const std::vector<std::string> args = arguments();
    auto has = [&](const std::string& a) { return std::find(args.begin(), args.end(), a) != args.end(); };
    EXPECT_TRUE(has("--file-selection"));
    EXPECT_TRUE(has("--title=Vyber hudbu"));
    EXPECT_TRUE(has("--file-filter=Hudba | *.mp3 *.wav"));
    int width = 0, height = 0;
    for (const std::string& a : args) {
        if (a.rfind("--width=", 0) == 0) width = std::stoi(a.substr(8));
        if (a.rfind("--height=", 0) == 0) height = std::stoi(a.substr(9));
    }
    EXPECT_GT(width, 400);
    EXPECT_LE(width, 1024);
    EXPECT_GT(height, 300);
    EXPECT_LE(height, 768);
}

TEST_F(FileDialog, CancelledAndBrokenDialogsChooseNothing) {
    fakeZenity("", 1);
    bool started = false;
    EXPECT_FALSE(platform::desktopFileDialog("t", "*.mp3", started, nullptr).has_value());
    EXPECT_TRUE(started);  // cancelled: the player saw it
    fakeZenity("", 255);
    EXPECT_FALSE(platform::desktopFileDialog("t", "*.mp3", started, nullptr).has_value());
    EXPECT_FALSE(started);  // it could not show itself
}

}  // namespace

#endif
