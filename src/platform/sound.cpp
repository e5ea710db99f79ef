// The sound device in use, the live source of the player's sound settings, and `prehraj`,
// the one routine through which the game asks for an effect.
#include <cstdio>

#include "platform/sound.h"

namespace platform {
namespace {

class SilentDevice : public SoundDevice {
public:
    void init(int) override {}
    void openFile(int, const std::string&) override {}
    void setVolume(int, int) override {}
    void play(int, bool) override {}
    void stop(int) override {}
    bool playing(int) override { return false; }
};

std::unique_ptr<SoundDevice>& installedDevice() {
    static std::unique_ptr<SoundDevice> device = makeSilentDevice();
    return device;
}

SoundSettingsSource*& installedSource() {
    static SoundSettingsSource* source = nullptr;
    return source;
}

// Until start-up names the program's folder, the SFX folder is looked for where we run.
std::string& folder() {
    static std::string f = ".";
    return f;
}

std::string effectPath(const std::string& name) { return folder() + "/SFX/" + name + ".mp3"; }

}  // namespace

std::unique_ptr<SoundDevice> makeSilentDevice() { return std::make_unique<SilentDevice>(); }

SoundDevice& soundDevice() { return *installedDevice(); }

void setSoundDevice(std::unique_ptr<SoundDevice> device) {
    installedDevice() = device ? std::move(device) : makeSilentDevice();
}

void setSoundSettingsSource(SoundSettingsSource* source) { installedSource() = source; }

SoundSettings currentSoundSettings() {
    SoundSettingsSource* source = installedSource();
    return source ? source->soundSettings() : SoundSettings{};
}

void setSoundFolder(const std::string& programFolder) {
    std::string f = programFolder;
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    folder() = f.empty() ? "." : f;
}

void prehraj(const std::string& name, std::uint8_t channel, bool musicFlag) {
    if (channel >= kSoundChannels) {
        std::fprintf(stderr, "Kelové: no sound channel %d for %s\n", int(channel), name.c_str());
        return;
    }
    // Read at every request, so a change on the settings screen is heard at once.
    const SoundSettings settings = currentSoundSettings();
    if (musicFlag && !settings.musicOn) return;
    if (!musicFlag && !settings.effectsOn) return;

    // An empty name gives ".../SFX/.mp3", which names no file: the channel falls silent,
    // and that is how the results screen ends its applause.
    const std::string path = effectPath(name);
    SoundDevice& device = soundDevice();
    device.openFile(channel, path);
    device.setVolume(channel, musicFlag ? settings.musicVolume : settings.effectsVolume);
    device.play(channel, musicFlag);
}

void menuClick() {
    const SoundSettings settings = currentSoundSettings();
    if (!settings.effectsOn) return;
    SoundDevice& device = soundDevice();
    device.openFile(0, effectPath("nema"));
    device.setVolume(0, settings.effectsVolume / 3);
    device.play(0, false);
}

void preloadEffects() {
    for (const char* name :
         {"vystrel", "nema", "objeveni", "smrt", "sebrvlaj", "vratvlaj", "bzvlaj", "potlesk"})
        soundDevice().preload(effectPath(name));
}

void prepareChannels() {
    for (int channel = 0; channel <= 3; ++channel) soundDevice().init(channel);
    preloadEffects();
}

}  // namespace platform
