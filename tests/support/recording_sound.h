// A sound device for tests: plays nothing, remembers every request in order, so a test
// can check which effect a rule asked for and on which channel.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace testing_support {

struct SoundRequest {
    std::string op;  // "init", "open", "volume", "play", "stop"
    int channel = 0;
    std::string path;  // open
    int value = 0;     // volume, or 1 for a repeating play
};

class RecordingSoundDevice : public platform::SoundDevice {
public:
    std::vector<SoundRequest> log;
    std::array<bool, platform::kSoundChannels> isPlaying{};

    void init(int ch) override { log.push_back({"init", ch, {}, 0}); }
    void openFile(int ch, const std::string& path) override {
        isPlaying[ch] = false;
        log.push_back({"open", ch, path, 0});
    }
    void setVolume(int ch, int v) override { log.push_back({"volume", ch, {}, v}); }
    void play(int ch, bool repeat) override {
        isPlaying[ch] = true;
        log.push_back({"play", ch, {}, repeat ? 1 : 0});
    }
    void stop(int ch) override {
        isPlaying[ch] = false;
        log.push_back({"stop", ch, {}, 0});
    }
    bool playing(int ch) override { return isPlaying[ch]; }
    // Preloads are kept apart from the log, with how long the log was at each of them.
    std::vector<std::string> preloaded;
    std::vector<std::size_t> preloadedAt;
    void preload(const std::string& path) override {
        preloaded.push_back(path);
        preloadedAt.push_back(log.size());
    }

    // The effect names opened, in order ("vystrel" for ".../SFX/vystrel.mp3").
    std::vector<std::string> effects() const {
        std::vector<std::string> names;
        for (const auto& r : log) {
            if (r.op != "open") continue;
            std::string n = r.path.substr(r.path.find_last_of("/\\") + 1);
            names.push_back(n.substr(0, n.rfind('.')));
        }
        return names;
    }
};

// Installs a fresh recording device for the lifetime of the object.
class ScopedRecordingSound {
public:
    ScopedRecordingSound() {
        auto d = std::make_unique<RecordingSoundDevice>();
        device = d.get();
        platform::setSoundDevice(std::move(d));
    }
    ~ScopedRecordingSound() { platform::setSoundDevice(platform::makeSilentDevice()); }
    RecordingSoundDevice* device;
};

}  // namespace testing_support
