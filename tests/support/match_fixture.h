// A small match for rule and pixel tests: both soldiers far apart and alive, no level
// objects in the way, the match's options under the test's control.
#pragma once
#include <string>
#include <vector>

#include "match/controls.h"
#include "match/frame_update.h"
#include "play/renderer.h"
#include "match/geometry.h"
#include "match/match_state.h"
#include "match/shots.h"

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
    match::MatchOptions& opts = st.options;
    platform::Surface pic;  // the frame drawFrame paints

    // The drawing step: its two rules, then the picture.
    void draw() {
        match::prepareFrame(st);
        play::drawFrame(st, pic);
    }

    MatchFixture() {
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
    MatchFixture(const MatchFixture&) = delete;
    MatchFixture& operator=(const MatchFixture&) = delete;

    match::Soldier& blue() { return st.player(1); }
    match::Soldier& yellow() { return st.player(2); }
    // The effects the rules asked for so far, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> names;
        for (const match::SoundEvent& e : st.sounds) names.push_back(e.name);
        return names;
    }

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
