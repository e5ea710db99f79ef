// The five sound channels on SDL_mixer. Effects are decoded once per file and kept, so a
// shot in the middle of a frame costs no decoding; the match music, which may be a long
// file of the player's choosing, is streamed on channel 2.
#include "platform/sound_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace platform {
namespace {

constexpr int kMusicChannel = 2;
constexpr int kSampleRate = 44100;
// About 23 ms of sound per buffer: short enough that a shot is heard with its frame.
constexpr int kBufferSamples = 1024;

class SdlSoundDevice : public SoundDevice {
public:
    ~SdlSoundDevice() override { close(); }

    void init(int) override { ready(); }

    void openFile(int channel, const std::string& path) override {
        if (!valid(channel) || !ready()) return;
        if (channel == kMusicChannel) {
            Mix_HaltMusic();
            if (music_) Mix_FreeMusic(music_);
            music_ = Mix_LoadMUS(path.c_str());
            if (!music_) reportOnce(path, Mix_GetError());
        } else {
            Mix_HaltChannel(channel);
            loaded_[channel] = chunkFor(path);
        }
    }

    void setVolume(int channel, int volume) override {
        if (!valid(channel) || !ready()) return;
        int mixVolume = (std::clamp(volume, 0, 100) * MIX_MAX_VOLUME + 50) / 100;
        if (channel == kMusicChannel)
            Mix_VolumeMusic(mixVolume);
        else
            Mix_Volume(channel, mixVolume);
    }

    void play(int channel, bool repeat) override {
        if (!valid(channel) || !ready()) return;
        const int loops = repeat ? -1 : 0;
        if (channel == kMusicChannel) {
            if (music_ && Mix_PlayMusic(music_, loops) != 0) reportOnce("music", Mix_GetError());
        } else if (loaded_[channel]) {
            Mix_PlayChannel(channel, loaded_[channel], loops);
        }
    }

    void stop(int channel) override {
        if (!valid(channel) || state_ != State::Open) return;
        if (channel == kMusicChannel)
            Mix_HaltMusic();
        else
            Mix_HaltChannel(channel);
    }

    void preload(const std::string& path) override {
        if (ready()) chunkFor(path);
    }

    bool playing(int channel) override {
        if (!valid(channel) || state_ != State::Open) return false;
        return channel == kMusicChannel ? Mix_PlayingMusic() != 0 : Mix_Playing(channel) != 0;
    }

private:
    enum class State { Closed, Open, Unavailable };

    static bool valid(int channel) { return channel >= 0 && channel < kSoundChannels; }

    // Opens the output at the first request of any channel, so channel 4, which the game
    // never initialises, plays like the others.
    bool ready() {
        if (state_ == State::Closed) open();
        return state_ == State::Open;
    }

    void open() {
        state_ = State::Unavailable;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "Kelové: no sound, the audio system failed: %s\n", SDL_GetError());
            return;
        }
        if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
            std::fprintf(stderr, "Kelové: MP3 decoding is unavailable: %s\n", Mix_GetError());
        if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, kBufferSamples) != 0) {
            std::fprintf(stderr, "Kelové: no sound, no audio device: %s\n", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_AllocateChannels(kSoundChannels);
        state_ = State::Open;
    }

    void close() {
        if (state_ != State::Open) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_ = State::Closed;
    }

    // A file that cannot be read is remembered as such too: asking again would cost a
    // failed decode on every shot.
    Mix_Chunk* chunkFor(const std::string& path) {
        if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            // Closed here rather than by the mixer, which leaks it on some broken files.
            chunk = Mix_LoadWAV_RW(file, 0);
            if (!chunk) reportOnce(path, Mix_GetError());
            SDL_RWclose(file);
        } else {
            reportOnce(path, SDL_GetError());
        }
        chunks_[path] = chunk;
        return chunk;
    }

    // A missing sound is silence for the player; for us it is one line per file. A path
    // with no file name is how the results screen silences the applause, not a fault.
    void reportOnce(const std::string& path, const char* reason) {
        const std::string name = path.substr(path.find_last_of("/\\") + 1);
        if (name.empty() || name == ".mp3") return;
        if (reported_.insert(path).second)
            std::fprintf(stderr, "Kelové: silent, cannot play %s: %s\n", path.c_str(), reason);
    }

    State state_ = State::Closed;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::array<Mix_Chunk*, kSoundChannels> loaded_{};
    Mix_Music* music_ = nullptr;
    std::set<std::string> reported_;
};

}  // namespace

std::unique_ptr<SoundDevice> makeSdlSoundDevice() { return std::make_unique<SdlSoundDevice>(); }

}  // namespace platform
