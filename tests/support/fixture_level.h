// A small level written to a temporary folder for tests that run whole matches: a few
// walls and water in the way, a pickup place, and a tiny background picture, laid out in
// data/ and gfx/ as the game expects them beside the program.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/headless/headless_services.h"

namespace testing_support {

class FixtureLevel {
public:
    explicit FixtureLevel(const std::string& name) {
        namespace fs = std::filesystem;
        // A number of its own in every process (an unseeded rand() gives each the same):
        // tests run side by side, from this build or another, never share a folder.
        folder_ = fs::temp_directory_path() /
                  ("kelove_level_" + name + "_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_ / "data");
        fs::create_directories(folder_ / "gfx");
        // A BMP, which both the SDL and the headless decoders read.
        headless::saveBmp(platform::Surface(8, 8, platform::rgb(20, 90, 30)),
                          (folder_ / "gfx" / "fix.bmp").string());
        std::ofstream(folder_ / "data" / "fix.kel")
            << "[vlastnosti]\npocet=16\nobr=fix.bmp\npzobr=7\n"
               "[0]\ntag=m\nleft=380\ntop=0\nwidth=40\nheight=200\n"
               "[1]\ntag=z\nleft=200\ntop=250\nwidth=60\nheight=60\n"
               "[2]\ntag=z\nleft=540\ntop=250\nwidth=60\nheight=60\n"
               "[16]\ntag=b\nleft=390\ntop=300\nwidth=25\nheight=25\n";
    }
    ~FixtureLevel() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    FixtureLevel(const FixtureLevel&) = delete;
    FixtureLevel& operator=(const FixtureLevel&) = delete;

    std::string folder() const { return folder_.string(); }
    std::string levelFile() const { return (folder_ / "data" / "fix.kel").string(); }

private:
    std::filesystem::path folder_;
};

}  // namespace testing_support
