// The replay's text form: what is written reads back the same, and every kind of damage
// gives one clear reason instead of a replay.
#include <gtest/gtest.h>

#include <string>

#include "replay/replay_text.h"

namespace {

using replay::Event;
using replay::Phase;

// A replay of the first format, which the game still reads (players have such files).
replay::Replay sample() {
    // Builds a version 1 replay: each event holds one player action or one clock tick, placed at a
    // frame and a phase, and the press keeps its default phase, which is written as the letter a.
    replay::Replay r;
    r.version = 1;
    r.header.gameVersion = "1.1.0";
    r.header.setup.levelFile = "oldfarm.kel";
    r.header.setup.levelHash = 0x0123456789abcdefull;
    r.header.setup.pictureFile = "oldfarm.png";
    r.header.setup.pictureHash = 42;
    r.header.setup.options.ctf = true;
    r.header.setup.options.guided = false;
    r.header.setup.options.timeLimit = 30;
    // The largest 64-bit value, so the round trip shows that the seed keeps all of its bits.
    r.header.setup.seed = 18446744073709551615ull;
    r.header.date = "2026-12-13T14:05:09Z";
    Event press;
    press.frame = 1;
    press.action = {2, match::Action::Left, true};
    Event fire = press;
    fire.phase = Phase::AfterUpdate;
    fire.action = {1, match::Action::Fire, true};
    Event tick;
    tick.frame = 50;
    tick.phase = Phase::AfterUpdate;
    tick.kind = Event::Kind::Tick;
    tick.clock = match::Clock::Second;
    Event end = tick;
    end.kind = Event::Kind::End;
    end.checksum = 0xfeedfacecafebeefull;
    end.groups[3] = 0xabcd;
    // The second score is negative, so the result must come back from the text with its sign.
    end.result = {3, -1};
    r.events = {press, fire, tick, end};
    return r;
}

// Writing the parsed replay again must give the same bytes, so the text form has only one spelling
// for each replay.
TEST(ReplayText, WhatIsWrittenReadsBackTheSame) {
    const std::string text = replay::toText(sample());
    replay::ParseResult p = replay::parseText(text);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(replay::toText(p.replay), text);
    // The level name was never set in sample(); the parser gives "oldfarm", the level file name
    // without its ".kel" ending.
    EXPECT_EQ(p.replay.header.setup.options.level, "oldfarm");
    EXPECT_TRUE(p.replay.header.setup.options.ctf);
    EXPECT_FALSE(p.replay.header.setup.options.guided);
    EXPECT_EQ(p.replay.events[0].action, (match::PlayerAction{2, match::Action::Left, true}));
    EXPECT_EQ(p.replay.events[3].result, (match::MatchResult{3, -1}));
    // In the first format each event line is the frame, the phase letter (a, or b for
    // AfterUpdate), then the player and action; a steering key carries + for pressed, while fire
    // is written with no sign.
    EXPECT_NE(text.find("1a 2 left+\n1b 1 fire\n50b tick second\n50b end feedfacecafebeef"),
              std::string::npos);
}

TEST(ReplayText, DamageGivesAReasonNotAReplay) {
    const std::string good = replay::toText(sample());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        // Replaces only the first place where the piece occurs, so each case damages one spot.
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // The reason is matched as a piece of the error message, so the message may say more than
    // that, such as the number of the damaged line.
    struct Case {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "not a Kelové replay"},
        {"\x89PNG\r\n\x1a\n garbage", "not a Kelové replay"},
        {replaced("kelove-replay 1", "kelove-replay 3"), "version 3"},
        {good.substr(0, good.find("--")), "truncated"},
        {good.substr(0, good.find("50b end")), "no end line"},
        {replaced("mode ctf", "mode deathmatch"), "unknown mode"},
        {replaced("limit 30", "limit 0"), "time limit"},
        {replaced("seed ", "seedless "), "lacks a required line"},
        {replaced("1b 1 fire", "1b 3 fire"), "line 13 is not an event"},
        {replaced("1b 1 fire", "1b 1 jump"), "not an event"},
        {replaced("50b tick second", "50b tick minute"), "not an event"},
        {replaced("1b 1 fire", "0b 1 fire"), "goes back in time"},
        {replaced("50b end feedface", "50b end feedfac"), "not an event"},
    };
    for (const Case& c : cases) {
        replay::ParseResult p = replay::parseText(c.text);
        EXPECT_FALSE(p.ok) << c.reason;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
    }
}

TEST(ReplayText, CloudTicksAtARegularStepShareOneLine) {
    replay::Replay r = sample();
    Event cloud;
    cloud.kind = Event::Kind::Tick;
    cloud.clock = match::Clock::Cloud;
    std::vector<Event> ticks;
    // Points count half frames: point 4 is frame 2 before drawing (2a), and point 5 is frame 2
    // after its update (2b).
    for (int point = 4; point < 4 + 7; ++point) {  // 2a, 2b, 3a, 3b, 4a, 4b, 5a
        cloud.frame = point / 2;
        cloud.phase = point % 2 ? Phase::AfterUpdate : Phase::BeforeDraw;
        ticks.push_back(cloud);
    }
    for (int frame = 7; frame < 10; ++frame) {  // one a frame, before its drawing
        cloud.frame = frame;
        cloud.phase = Phase::BeforeDraw;
        ticks.push_back(cloud);
    }
    // Frame 9 to frame 12 is a step of 6 points, not the 2 of the run before, so this tick cannot
    // join that run.
    cloud.frame = 12;  // a gap: a line of its own
    ticks.push_back(cloud);
    r.events.insert(r.events.begin() + 2, ticks.begin(), ticks.end());
    const std::string text = replay::toText(r);
    // Seven ticks one point apart from 2a are written as *7/1; three ticks a whole frame, two
    // points, apart from 7a are written as *3/2.
    EXPECT_NE(text.find("\n2a tick cloud *7/1\n7a tick cloud *3/2\n12a tick cloud\n"), std::string::npos)
        << text;
    replay::ParseResult p = replay::parseText(text);
    ASSERT_TRUE(p.ok) << p.error;
    // The runs must unfold back into the same number of events, each with its frame, phase and
    // kind.
    ASSERT_EQ(p.replay.events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(p.replay.events[i].frame, r.events[i].frame) << i;
        EXPECT_EQ(p.replay.events[i].phase, r.events[i].phase) << i;
        EXPECT_EQ(p.replay.events[i].kind, r.events[i].kind) << i;
    }
    EXPECT_FALSE(replay::parseText(text.substr(0, text.find("2a tick")) + "2a tick cloud *0/1\n").ok);
    EXPECT_FALSE(replay::parseText(text.substr(0, text.find("2a tick")) + "2a tick cloud *4/3\n").ok);
    EXPECT_FALSE(replay::parseText(text.substr(0, text.find("2a tick")) + "2a tick reload *3/1\n").ok);
}

TEST(ReplayText, WindowsLineEndsReadTheSame) {
    std::string text = replay::toText(sample()), crlf;
    // Every line end becomes \r\n; the parsed replay written again has plain \n, equal to the
    // original text.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    replay::ParseResult p = replay::parseText(crlf);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(replay::toText(p.replay), text);
}

// The format written now: a line per run of equal frame inputs.
replay::Replay frames() {
    // Version 2 writes one Frame event per frame with all that frame's input, plus Sum, Escape and
    // End events.
    replay::Replay r = sample();
    r.version = 2;
    r.events.clear();
    Event f;
    f.kind = Event::Kind::Frame;
    // Every frame gets two cloud ticks, so each line ends with c2.
    f.input.cloudTicks = 2;
    for (f.frame = 1; f.frame <= 60; ++f.frame) {
        // Players and clocks are cleared each frame while cloudTicks stays, so only frames 12 and
        // 50 differ from their neighbours.
        f.input.players = {};
        f.input.ticks = 0;
        if (f.frame == 12) {
            f.input.of(1).push(match::Action::Up, true);
            f.input.of(2).push(match::Action::Left, false);
            f.input.of(2).push(match::Action::Fire, true);
        }
        if (f.frame == 50) f.input.add(match::Clock::Second);
        r.events.push_back(f);
        if (f.frame == 50) {
            Event sum;
            sum.kind = Event::Kind::Sum;
            sum.frame = 50;
            sum.checksum = 0xfeedfacecafebeefull;
            // Only group 13 is set, so the sum line must carry a group at that index through the
            // text.
            sum.groups[13] = 0xabcd;
            r.events.push_back(sum);
        }
    }
    Event escape;
    escape.kind = Event::Kind::Escape;
    // The escape and the end share frame 60, the last frame played.
    escape.frame = 60;
    Event end = escape;
    end.kind = Event::Kind::End;
    end.result = {3, -1};
    r.events.push_back(escape);
    r.events.push_back(end);
    return r;
}

TEST(ReplayText, FrameInputsReadBackTheSameAndRunsShareALine) {
    const replay::Replay r = frames();
    const std::string text = replay::toText(r);
    EXPECT_NE(text.find("kelove-replay 2\n"), std::string::npos);
    // Frames 1 to 11 are equal, so they form "1 c2 *11"; frame 12 lists each player as
    // player:actions with commas; frames 13 to 49 form "13 c2 *37" (13 + 37 = 50); frame 50 adds
    // the s clock.
    EXPECT_NE(text.find("\n1 c2 *11\n12 1:U+ 2:L-,F c2\n13 c2 *37\n50 s c2\n50 sum feedfacecafebeef"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n60 escape\n60 end "), std::string::npos) << text;
    replay::ParseResult p = replay::parseText(text);
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.replay.events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(p.replay.events[i].kind, r.events[i].kind) << i;
        EXPECT_EQ(p.replay.events[i].frame, r.events[i].frame) << i;
        // Each frame's input must come back whole: actions, clocks and cloud ticks.
        EXPECT_EQ(p.replay.events[i].input, r.events[i].input) << i;
    }
    EXPECT_EQ(p.replay.events.back().result, (match::MatchResult{3, -1}));
    EXPECT_EQ(replay::toText(p.replay), text);
}

TEST(ReplayText, DamagedFrameLinesGiveAReason) {
    const std::string good = replay::toText(frames());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // With *36 the run covers frames 13 to 48, so frame 49 is missing before the line for frame
    // 50; with *0 the run covers no frame at all.
    const std::string cases[] = {
        replaced("12 1:U+", "12 1:X+"),           // no such action
        replaced("12 1:U+", "12 1:U"),            // a steering key without + or -
        replaced("12 1:U+", "12 3:U+"),           // no third player
        replaced("2:L-,F", "2:L-,F,U+,D+,R+"),    // more actions than a frame holds
        replaced("2:L-,F", "2:L-,"),              // a trailing comma
        replaced("50 s c2", "50 s s c2"),         // a clock twice
        replaced("50 s c2", "50 s c9"),           // more cloud ticks than a frame holds
        replaced("13 c2 *37", "13 c2 *36"),       // a frame missing before the next line
        replaced("13 c2 *37", "13 c2 *0"),
        replaced("1 c2 *11", "0 c2 *11"),         // frames start at 1
        replaced("60 escape", "59 escape"),       // a check before the frame it checks
    };
    for (const std::string& text : cases) {
        replay::ParseResult p = replay::parseText(text);
        // On failure the damaged text is shown from the "--" marker on, where the event lines
        // begin.
        EXPECT_FALSE(p.ok) << text.substr(text.find("--"));
        // Every one of these errors must name the line at fault.
        EXPECT_NE(p.error.find("line "), std::string::npos) << p.error;
    }
}

}  // namespace
