// The SDL_mixer device heard through SDL's disk audio driver: every test opens the output
// afresh into a file of its own and reads back what was mixed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/sound_sdl.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;             // what the device opens
constexpr int kBytesPerSecond = kRate * 2 * 2;  // 16-bit stereo
const std::string kSounds = std::string(KELOVE_FIXTURES) + "/sounds/";

// A mono 16-bit sine tone as a WAV file.
void writeTone(const fs::path& path, double seconds, double hz) {
    const int rate = 22050, n = int(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4); u32(36 + n * 2); f.write("WAVEfmt ", 8);
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    f.write("data", 4); u32(n * 2);
    for (int i = 0; i < n; ++i)
        u16(std::uint16_t(std::int16_t(12000 * std::sin(2 * std::numbers::pi * hz * i / rate))));
}

void setEnv(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}
std::optional<std::string> getEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

class SdlSound : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kelove-sound-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        capture_ = dir_ / "capture.raw";
        savedDriver_ = getEnv("SDL_AUDIODRIVER");
        savedFile_ = getEnv("SDL_DISKAUDIOFILE");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture_.c_str(), 1);
        device_ = platform::makeSdlSoundDevice();
    }
    void TearDown() override {
        device_.reset();
        setEnv("SDL_AUDIODRIVER", savedDriver_);
        setEnv("SDL_DISKAUDIOFILE", savedFile_);
        fs::remove_all(dir_);
    }

    double capturedSeconds() const {
        std::error_code ec;
        auto size = fs::file_size(capture_, ec);
        return ec ? 0.0 : double(size) / kBytesPerSecond;
    }
    // The driver writes in real time; waiting on the file, not the clock, keeps the tests
    // steady on a busy machine.
    void waitUntilCaptured(double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (capturedSeconds() < seconds && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GE(capturedSeconds(), seconds) << "the disk audio driver stalled";
    }
    // Closes the output and returns the captured samples, left and right interleaved.
    std::vector<std::int16_t> finish() {
        device_.reset();
        std::ifstream f(capture_, std::ios::binary);
        std::vector<std::int16_t> samples(fs::file_size(capture_) / 2);
        f.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
        return samples;
    }
    // The loudest sample in [from, to) seconds of the capture.
    static int peak(const std::vector<std::int16_t>& s, double from, double to) {
        std::size_t a = std::size_t(from * kRate) * 2, b = std::size_t(to * kRate) * 2;
        int p = 0;
        for (std::size_t i = a; i < std::min(b, s.size()); ++i) p = std::max(p, std::abs(int(s[i])));
        return p;
    }
    static double seconds(const std::vector<std::int16_t>& s) { return double(s.size()) / (2 * kRate); }

    fs::path dir_, capture_;
    std::optional<std::string> savedDriver_, savedFile_;
    std::unique_ptr<platform::SoundDevice> device_;
};

TEST_F(SdlSound, MpAndWavEffectsAreHeardOnChannelFourWithoutInit) {
    writeTone(dir_ / "tone.wav", 0.3, 440);
    struct Case { const char* name; fs::path file; };
    for (const Case& c : {Case{"mp3", kSounds + "beep.mp3"}, Case{"wav", dir_ / "tone.wav"}}) {
        SCOPED_TRACE(c.name);
        device_->openFile(4, c.file.string());
        device_->setVolume(4, 100);
        device_->play(4, false);
        EXPECT_TRUE(device_->playing(4));
        double start = capturedSeconds();
        waitUntilCaptured(start + 0.6);
        EXPECT_FALSE(device_->playing(4)) << "an effect plays once";
    }
    auto s = finish();
    EXPECT_GT(peak(s, 0, seconds(s)), 3000);
}

TEST_F(SdlSound, MissingOrBrokenFilesGiveSilence) {
    std::ofstream(dir_ / "broken.mp3") << "not a sound";
    device_->init(0);
    for (const fs::path& p : {dir_ / "none.mp3", dir_ / "broken.mp3", dir_ / ".mp3"}) {
        device_->openFile(0, p.string());
        device_->setVolume(0, 100);
        device_->play(0, false);
        EXPECT_FALSE(device_->playing(0));
    }
    device_->openFile(2, (dir_ / "none.wav").string());
    device_->play(2, true);
    EXPECT_FALSE(device_->playing(2));
    waitUntilCaptured(0.2);
    auto s = finish();
    EXPECT_EQ(peak(s, 0, seconds(s)), 0);
}

// The checks below are placed by what the capture held around each request, never by the
// time the test meant to take: a busy machine may hold this thread back for any while.
// A request made when the capture held T seconds is heard from T on, at the latest one
// mixing buffer (1024 samples, 23 ms) later; twice that is allowed.
constexpr double kLag = 2 * 1024.0 / kRate;

TEST_F(SdlSound, NewFileOnAChannelCutsThePreviousOff) {
    writeTone(dir_ / "long.wav", 5.0, 440);
    writeTone(dir_ / "short.wav", 0.1, 880);
    device_->init(0);
    device_->openFile(3, (dir_ / "long.wav").string());
    device_->setVolume(3, 100);
    device_->play(3, false);
    double started = capturedSeconds();
    waitUntilCaptured(started + 0.3);
    double cutFrom = capturedSeconds();
    device_->openFile(3, (dir_ / "short.wav").string());
    device_->play(3, false);
    double cut = capturedSeconds();
    waitUntilCaptured(cut + 0.4);
    // And a path that names no file ends a sound at once (the results screen's applause).
    double againFrom = capturedSeconds();
    device_->openFile(3, (dir_ / "long.wav").string());
    device_->play(3, false);
    double again = capturedSeconds();
    waitUntilCaptured(again + 0.3);
    double silencedFrom = capturedSeconds();
    device_->openFile(3, (dir_ / ".mp3").string());
    double silenced = capturedSeconds();
    waitUntilCaptured(silenced + 0.5);
    auto s = finish();
    EXPECT_GT(peak(s, started + kLag, cutFrom), 3000);
    // The long tone would still sound here, had the short one not replaced it.
    EXPECT_EQ(peak(s, cut + kLag + 0.1 + 0.02, againFrom), 0);
    EXPECT_GT(peak(s, again + kLag, silencedFrom), 3000);
    EXPECT_EQ(peak(s, silenced + kLag, seconds(s)), 0);
}

TEST_F(SdlSound, MusicOnChannelTwoRepeatsUntilStopped) {
    writeTone(dir_ / "music.wav", 0.2, 330);
    device_->init(2);
    device_->openFile(2, (dir_ / "music.wav").string());
    device_->setVolume(2, 100);
    device_->play(2, true);
    double started = capturedSeconds();
    waitUntilCaptured(started + 0.8);
    EXPECT_TRUE(device_->playing(2));
    double stoppedFrom = capturedSeconds();
    device_->stop(2);
    EXPECT_FALSE(device_->playing(2));
    double stopped = capturedSeconds();
    waitUntilCaptured(stopped + 0.3);
    auto s = finish();
    EXPECT_GT(peak(s, started + 0.5, std::min(started + 0.75, stoppedFrom)), 3000)
        << "still playing after the file's own end";
    EXPECT_EQ(peak(s, stopped + kLag, seconds(s)), 0);
}

TEST_F(SdlSound, EffectIsDecodedOnceAndKept) {
    writeTone(dir_ / "shot.wav", 0.2, 440);
    device_->preload((dir_ / "shot.wav").string());
    // Gone from the disk after the preload: the request is served from what was decoded.
    fs::remove(dir_ / "shot.wav");
    device_->openFile(0, (dir_ / "shot.wav").string());
    device_->setVolume(0, 100);
    device_->play(0, false);
    EXPECT_TRUE(device_->playing(0));
    waitUntilCaptured(0.3);
    auto s = finish();
    EXPECT_GT(peak(s, 0, seconds(s)), 3000);
}

TEST_F(SdlSound, VolumeScalesTheEffect) {
    writeTone(dir_ / "tone.wav", 0.2, 440);
    std::vector<double> marks;
    for (int volume : {100, 25, 0}) {
        device_->openFile(1, (dir_ / "tone.wav").string());
        device_->setVolume(1, volume);
        device_->play(1, false);
        marks.push_back(capturedSeconds());
        waitUntilCaptured(marks.back() + 0.35);
    }
    auto s = finish();
    int loud = peak(s, marks[0], marks[1]), quiet = peak(s, marks[1], marks[2]);
    EXPECT_NEAR(double(quiet) / loud, 0.25, 0.05);
    EXPECT_EQ(peak(s, marks[2], seconds(s)), 0);
}

TEST(SdlSoundWithoutDevice, RunsSilent) {
    auto saved = getEnv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        auto device = platform::makeSdlSoundDevice();
        device->init(0);
        device->openFile(0, kSounds + "beep.mp3");
        device->setVolume(0, 100);
        device->play(0, false);
        EXPECT_FALSE(device->playing(0));
        device->stop(0);
    }
    setEnv("SDL_AUDIODRIVER", saved);
}

}  // namespace

namespace {

// The effects that ship in SFX/ must be files the mixer can decode, or the game goes quiet.
TEST(SdlSoundGameEffects, EveryShippedEffectDecodes) {
    auto saved = getEnv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        auto device = platform::makeSdlSoundDevice();
        for (const char* name : {"vystrel", "nema", "objeveni", "smrt", "sebrvlaj", "vratvlaj",
                                 "bzvlaj", "potlesk"}) {
            SCOPED_TRACE(name);
            device->openFile(1, std::string(KELOVE_SOURCE_DIR) + "/SFX/" + name + ".mp3");
            device->play(1, false);
            EXPECT_TRUE(device->playing(1));
        }
    }
    setEnv("SDL_AUDIODRIVER", saved);
}

}  // namespace
