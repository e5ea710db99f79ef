// The five sound channels every sound of the game goes through, and `prehraj`, which plays
// a named effect from the SFX folder when the player's settings allow it.
//
// Channels by kind of sound: 0 shots and refused shots, 1 a soldier reappearing, 2 the
// match music, 3 a death, 4 flag events and the applause. A new file on a channel cuts off
// what it played; nothing queues.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

constexpr int kSoundChannels = 5;

// One player per channel. Implementations: SDL_mixer (sdl/), silent (no audio device),
// and a recording one for tests.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual void init(int channel) = 0;  // prepares output; channel 4 works without it
    // Loads a file, ending what the channel played. A path that names no file, or a file
    // that cannot be decoded, is accepted: the channel is then silent.
    virtual void openFile(int channel, const std::string& path) = 0;
    virtual void setVolume(int channel, int volume) = 0;  // 0..100
    virtual void play(int channel, bool repeat) = 0;      // returns at once
    virtual void stop(int channel) = 0;
    virtual bool playing(int channel) = 0;
    // Decodes a file ahead of its first request, where the device keeps decoded files.
    virtual void preload(const std::string& path) {}
};

// A device that plays nothing (no audio device, or sound off in tests).
std::unique_ptr<SoundDevice> makeSilentDevice();

SoundDevice& soundDevice();
void setSoundDevice(std::unique_ptr<SoundDevice> device);

// The player's sound settings, read live at every request (the settings screen's check
// boxes and volume bars). The shell installs its provider; the default is the defaults of
// game.ini: effects on, music off, both volumes 50, no music file.
struct SoundSettings {
    bool effectsOn = true;    // zvuk
    bool musicOn = false;     // hudba
    int effectsVolume = 50;   // Bar1
    int musicVolume = 50;     // Bar2
    std::string musicPath;    // tag of soubor
};
class SoundSettingsSource {
public:
    virtual ~SoundSettingsSource() = default;
    virtual SoundSettings soundSettings() = 0;
};
void setSoundSettingsSource(SoundSettingsSource* source);  // nullptr: the defaults
SoundSettings currentSoundSettings();

// The folder that holds the SFX folder (the program's folder); set once at start-up.
void setSoundFolder(const std::string& programFolder);

// Plays SFX/<name>.mp3 on `channel` once (or, with musicFlag, repeating) when the matching
// switch is on, at the matching volume. An empty or unknown name silences the channel.
void prehraj(const std::string& name, std::uint8_t channel, bool musicFlag);

// The menus' click: the empty magazine's click, quietly (a third of the effects' volume),
// on the shots' channel, when the effects are on.
void menuClick();

// Decodes every effect the game asks for, so that no frame waits on a first decode.
// Called once at start-up, after the sound folder is set.
void preloadEffects();

// What the main menu does at start-up: channels 0 to 3 prepared (channel 4 gets no
// preparation of its own and plays all the same), then every effect decoded, so the
// first shot of a match decodes nothing inside a frame.
void prepareChannels();

}  // namespace platform
