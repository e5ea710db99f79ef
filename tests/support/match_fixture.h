// A small match for rule and pixel tests: both soldiers far apart and alive, no level
// objects in the way, the live options under the test's control and the sounds recorded.
#pragma once
#include <string>
#include <vector>

#include "match/controls.h"
#include "match/geometry.h"
#include "match/match_state.h"
#include "match/options.h"
#include "match/shots.h"
#include "support/recording_sound.h"

namespace testing_support {

// Blank pictures of the catalogue's sizes where the rules take a size from a picture.
inline void giveShotPictures(match::SpriteSet& p) {
    p.strelabl = platform::Surface(match::kShotLong, match::kShotShort);
    p.strelawh = platform::Surface(match::kShotLong, match::kShotShort);
    p.strelabln = platform::Surface(match::kShotShort, match::kShotLong);
    p.strelawhn = platform::Surface(match::kShotShort, match::kShotLong);
}

struct MatchFixture {
    match::MatchState st;
    options::Fixed opts;
    ScopedRecordingSound sound;

    MatchFixture() {
        options::setSource(&opts);
        giveShotPictures(st.sprites);
        st.player(1).soldierX = 15;
        st.player(1).soldierY = 10;
        st.player(2).soldierX = 745;
        st.player(2).soldierY = 480;
        st.soldierW = st.soldierH = st.soldierMaskW = st.soldierMaskH = match::kSoldierH;
        match::useSoldierPictures(st, 1, "down");
        match::useSoldierPictures(st, 2, "up");
        st.player(1).facing = "down";
        st.player(2).facing = "up";
        match::useVerticalShotPictures(st, 1);
        match::useVerticalShotPictures(st, 2);
    }
    ~MatchFixture() { options::setSource(nullptr); }
    MatchFixture(const MatchFixture&) = delete;
    MatchFixture& operator=(const MatchFixture&) = delete;

    match::Soldier& blue() { return st.player(1); }
    match::Soldier& yellow() { return st.player(2); }
    std::vector<std::string> effects() const { return sound.device->effects(); }

    void place(int player, int x, int y) {
        st.player(player).soldierX = std::int16_t(x);
        st.player(player).soldierY = std::int16_t(y);
    }
    void addObject(int index, int left, int top, int w, int h, char tag) {
        st.objects[index] = {std::int16_t(w), std::int16_t(h), std::int16_t(top), std::int16_t(left), tag};
        if (index > st.objectCount) st.objectCount = std::uint8_t(index);
    }
};

}  // namespace testing_support
