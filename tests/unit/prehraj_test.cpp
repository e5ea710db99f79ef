// prehraj: which switch and volume apply, what reaches the channel, in which order, and
// that the settings are read afresh at every request.
#include <gtest/gtest.h>

#include "platform/sound.h"
#include "support/recording_sound.h"

using testing_support::ScopedRecordingSound;
using testing_support::SoundRequest;

namespace {

// Stands in for the settings screen: the test moves its switches and bars between requests.
struct SettingsScreen : platform::SoundSettingsSource {
    // The settings the next read returns; tests assign it between requests, so each prehraj call
    // sees whatever it holds at that moment.
    platform::SoundSettings now;
    // Counts calls to soundSettings, so a test can prove the settings are read once per request
    // and not cached.
    int reads = 0;
    // Returns a copy of `now` and counts the read; nothing is stored between calls.
    platform::SoundSettings soundSettings() override {
        ++reads;
        return now;
    }
};

// Each test starts with the folder "/game" and this screen as the settings source, and reads what
// reached the recording device through log().
class Prehraj : public ::testing::Test {
protected:
    // The folder is set before any request, so every expected path begins with "/game/SFX/".
    void SetUp() override {
        platform::setSoundFolder("/game");
        platform::setSoundSettingsSource(&screen);
    }
    // The source is unhooked before `screen`, a member, is destroyed after TearDown; otherwise the
    // platform would keep a pointer to a dead object. The folder goes back to ".", so later tests
    // do not inherit "/game".
    void TearDown() override {
        platform::setSoundSettingsSource(nullptr);
        platform::setSoundFolder(".");
    }
    SettingsScreen screen;
    // Its `device` holds the log of requests that the tests inspect.
    ScopedRecordingSound sound;
    // Returns a reference, so a test can clear the log between cases.
    std::vector<SoundRequest>& log() { return sound.device->log; }
};

// One effect request gives exactly three entries: open on the given channel with folder + "/SFX/"
// + name + ".mp3", then the effects volume, then play with repeat 0.
TEST_F(Prehraj, OpensSetsVolumeAndPlaysInThatOrder) {
    screen.now = {.effectsOn = true, .musicOn = false, .effectsVolume = 70, .musicVolume = 20,
                  .musicPath = ""};
    platform::prehraj("vystrel", 0, false);
    // ASSERT stops here if fewer than three entries arrived, before the indexing below could read
    // past the end.
    ASSERT_EQ(log().size(), 3u);
    EXPECT_EQ(log()[0].op, "open");
    EXPECT_EQ(log()[0].channel, 0);
    EXPECT_EQ(log()[0].path, "/game/SFX/vystrel.mp3");
    EXPECT_EQ(log()[1].op, "volume");
    EXPECT_EQ(log()[1].value, 70);
    EXPECT_EQ(log()[2].op, "play");
    EXPECT_EQ(log()[2].value, 0) << "an effect plays once";
}

// All eight combinations of the two switches and the flag. The flag picks which switch and which
// volume apply: the row {false, true, true} sounds at music volume 80 with repeat 1, although
// effects are off.
TEST_F(Prehraj, MusicFlagChoosesSwitchVolumeAndRepeat) {
    struct Case {
        bool effectsOn, musicOn, musicFlag;
        bool sounds;
        int volume;  // expected when it sounds
    };
    // Effects volume 30, music volume 80 in every row.
    const Case cases[] = {
        {true, true, false, true, 30},   {true, true, true, true, 80},
        {false, true, false, false, 0},  {false, true, true, true, 80},
        {true, false, false, true, 30},  {true, false, true, false, 0},
        {false, false, false, false, 0}, {false, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effects " << c.effectsOn << " music " << c.musicOn
                                        << " flag " << c.musicFlag);
        // Cleared so each row counts only its own requests.
        log().clear();
        screen.now = {.effectsOn = c.effectsOn, .musicOn = c.musicOn, .effectsVolume = 30,
                      .musicVolume = 80, .musicPath = ""};
        platform::prehraj("smrt", 3, c.musicFlag);
        // A muted request sends nothing at all, not even the open.
        if (!c.sounds) {
            EXPECT_TRUE(log().empty());
            continue;
        }
        ASSERT_EQ(log().size(), 3u);
        EXPECT_EQ(log()[1].value, c.volume);
        // The play entry's value is the repeat: 1 for music, 0 for an effect.
        EXPECT_EQ(log()[2].value, c.musicFlag ? 1 : 0);
        EXPECT_EQ(log()[2].channel, 3);
    }
}

// Three requests with the screen changed between them. Three reads prove no caching. The third
// request, with effects off, adds nothing, so 3 + 3 = 6 entries, and entries 1 and 4 are the
// volumes of the first two requests.
TEST_F(Prehraj, SettingsAreReadLiveAtEachRequest) {
    screen.now.effectsOn = true;
    screen.now.effectsVolume = 10;
    platform::prehraj("vystrel", 0, false);
    screen.now.effectsVolume = 90;  // the bar moved, nothing saved
    platform::prehraj("vystrel", 0, false);
    screen.now.effectsOn = false;
    platform::prehraj("vystrel", 0, false);
    EXPECT_EQ(screen.reads, 3);
    ASSERT_EQ(log().size(), 6u);
    EXPECT_EQ(log()[1].value, 10);
    EXPECT_EQ(log()[4].value, 90);
}

// An empty name is not refused: it opens "/game/SFX/.mp3" and still counts as a played effect.
TEST_F(Prehraj, EmptyNameOpensAPathThatNamesNoFile) {
    screen.now.effectsOn = true;
    platform::prehraj("potlesk", 4, false);
    platform::prehraj("", 4, false);
    ASSERT_EQ(log().size(), 6u);
    EXPECT_EQ(log()[3].op, "open");
    EXPECT_EQ(log()[3].path, "/game/SFX/.mp3");
    EXPECT_EQ(sound.device->effects(), (std::vector<std::string>{"potlesk", ""}));
}

// Six entries: the two requests with channel 0 add three each, and the one on channel 5 adds none.
// An empty folder becomes ".".
TEST_F(Prehraj, FolderAndChannelEdges) {
    screen.now.effectsOn = true;
    platform::setSoundFolder("/game/");  // a trailing separator is not doubled
    platform::prehraj("nema", 0, false);
    platform::setSoundFolder("");  // no folder: the one we run in
    platform::prehraj("nema", 0, false);
    platform::prehraj("nema", 5, false);  // no such channel: nothing reaches a device
    ASSERT_EQ(log().size(), 6u);
    EXPECT_EQ(log()[0].path, "/game/SFX/nema.mp3");
    EXPECT_EQ(log()[3].path, "./SFX/nema.mp3");
}

// A device that records preload calls replaces the default one; preloadEffects must name every
// effect path in this order and play nothing.
TEST_F(Prehraj, PreloadsEveryEffectTheGameAsksFor) {
    struct Preloading : testing_support::RecordingSoundDevice {
        std::vector<std::string> preloaded;
        void preload(const std::string& path) override { preloaded.push_back(path); }
    };
    auto device = std::make_unique<Preloading>();
    // The raw pointer is taken before std::move empties `device`.
    auto* seen = device.get();
    platform::setSoundDevice(std::move(device));
    platform::preloadEffects();
    EXPECT_EQ(seen->preloaded,
              (std::vector<std::string>{"/game/SFX/vystrel.mp3", "/game/SFX/nema.mp3",
                                        "/game/SFX/objeveni.mp3", "/game/SFX/smrt.mp3",
                                        "/game/SFX/sebrvlaj.mp3", "/game/SFX/vratvlaj.mp3",
                                        "/game/SFX/bzvlaj.mp3", "/game/SFX/potlesk.mp3"}));
    EXPECT_TRUE(seen->log.empty()) << "preloading plays nothing";
}

// Not a fixture test: with no device installed, soundDevice() still accepts calls and reports that
// nothing plays.
TEST(SoundDevice, NoDeviceMeansSilence) {
    platform::setSoundDevice(nullptr);
    platform::soundDevice().openFile(0, "anything.mp3");
    platform::soundDevice().play(0, true);
    EXPECT_FALSE(platform::soundDevice().playing(0));
}

}  // namespace
