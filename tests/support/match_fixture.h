// A small match for rule and pixel tests: both soldiers at their start places and alive,
// an empty level, the match's mode under the test's control. The art is blank: a test
// that looks at pixels gives it the pictures it needs (blank pictures clip to nothing).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match/controls.h"
#include "match/frame_update.h"
#include "match/game_event.h"
#include "match/geometry.h"
#include "match/level.h"
#include "match/match_state.h"
#include "match/shots.h"
#include "play/match_art.h"
#include "play/renderer.h"

namespace testing_support {

struct MatchFixture {
    match::MatchState st;
    match::Level level;
    match::Events events;  // what the rules reported so far, in order
    play::MatchArt art;
    match::MatchMode& opts = st.mode;
    platform::Surface pic;  // the frame draw() paints

    MatchFixture() {
        place(1, match::kBlueStartX, match::kBlueStartY);
        place(2, match::kYellowStartX, match::kYellowStartY);
        blue().facing = match::Dir::Down;
        yellow().facing = match::Dir::Up;
    }
    // opts refers into st: a copy would change the original's mode.
    MatchFixture(const MatchFixture&) = delete;
    MatchFixture& operator=(const MatchFixture&) = delete;

    // The drawing step: its rules, then the picture.
    void draw() {
        match::prepareFrame(st);
        play::drawFrame(st, level, art, pic);
    }
    // One whole frame of the rules after the drawing step, as the match runs it.
    void update() { match::updateFrame(st, level, events); }

    match::Soldier& blue() { return st.player(1); }
    match::Soldier& yellow() { return st.player(2); }

    // The effects of the events so far, in order ("vystrel", "smrt", ...).
    std::vector<std::string> effects() const {
        std::vector<std::string> names;
        for (const match::GameEvent& e : events) names.push_back(match::effectOf(e.kind).name);
        return names;
    }

    void place(int player, int x, int y) {
        st.player(player).soldierX = std::int16_t(x);
        st.player(player).soldierY = std::int16_t(y);
    }
    // An object of the level; the object count grows to take it in.
    void addObject(int index, int left, int top, int w, int h, char tag) {
        level.objects[std::size_t(index)] = {std::int16_t(w), std::int16_t(h), std::int16_t(top),
                                             std::int16_t(left), tag};
        if (index > level.objectCount) level.objectCount = std::uint8_t(index);
    }
};

}  // namespace testing_support
