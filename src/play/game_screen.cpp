#include "play/game_screen.h"

#include <utility>

#include "play/frame_log.h"
#include "platform/clock.h"
#include "match/geometry.h"
#include "play/renderer.h"
#include "play/team_colours.h"
#include "match/ammunition.h"
#include "toolkit/display.h"
#include "toolkit/keys.h"
#include "platform/picture.h"
#include "toolkit/assets.h"
#include "platform/sound.h"
#include "toolkit/toolkit_look.h"

namespace play {

GameScreen::GameScreen() : tk::Window("Kelové - hra", 800, 600), art_(loadMatchArt()) {
    // Tab is the yellow soldier's fire key: it must reach the keys, never move a focus.
    wantsTab = true;
    // The frame loop shows every finished frame itself; the event loop need not.
    presentsItself = true;
    backColour = platform::rgb(0, 0, 0);
    barBack_ = platform::embeddedPicture("hud/bar_back.png");
    barPicture_ = platform::embeddedPicture("hud/bar.png");
    buildControls();
    buildTimers();
    heard_ = [this](const HeardFrame& f) { heard(f); };
    sounds_.onEvent = [this](const match::GameEvent& e) {
        const match::EffectOf fx = match::effectOf(e.kind);
        platform::prehraj(fx.name, fx.channel, false);
        // A soldier just hit: a short rumble in his player's controller, where it has one.
        if (e.kind == match::EventKind::Death && driver_ && driver_->hasPlayers()) {
            const int pad = input_->controllerOf(e.player);
            if (pad >= 0) tk::app().rumble(pad, 0.8, 250);
        }
    };

    onLoad = [this] {
        resetControls();
        platform::navrch(*this);
    };
    onUnload = [this] {
        input_->releaseAll(routed_);  // nobody hears these: the match is over
        routed_.clear();
    };
    onKeyDown = [this](const tk::KeyEvent& e) { return keyPress(e); };
    onKeyUp = [this](const tk::KeyEvent& e) { keyRelease(e); };
    onController = [this](const tk::InputEvent& e) { return controllerEvent(e); };
    onFocusLost = [this] { releaseHeldKeys(); };
    // The wait until the next frame is the driver's to spend (online: in the network).
    idleUntil = [this](std::uint64_t due) {
        if (driver_) driver_->waitUntil(due);
        else platform::sleepUntil(due);
    };
    // Closing the window ends the match as the question answered Yes would.
    onClose = [this] {
        if (running() && driver_->hasPlayers()) endMatch();
    };
}

void GameScreen::buildControls() {
    pic.border = true;
    pic.enabled = false;
    add(pic, {0, 0, match::kFieldOuterW, match::kFieldOuterH}, "pic");

    Image2.setPicture(platform::embeddedPicture("hud/panel.png"));
    // The frame-rate label stays hidden until a player asks for it; nothing hides it again.
    Image2.onClick = [this] {
        fp.visible = true;
        invalidate();
    };
    add(Image2, {0, 536, 799, 60}, "Image2");

    mnaboje.model = &blueBar_;
    znaboje.model = &yellowBar_;
    mnaboje.enabled = znaboje.enabled = false;
    add(mnaboje, {16, 547, 35, 13}, "mnaboje");
    add(znaboje, {744, 547, 35, 13}, "znaboje");

    cas.font = {platform::FontFace::Hud, 12};
    cas.foreColour = platform::rgb(255, 255, 255);
    add(cas, {368, 556, 49, 25}, "cas");
    fp.font = {platform::FontFace::Ui, 8};
    fp.foreColour = platform::rgb(255, 255, 255);
    // Above the start of the yellow line, between the panel's top rivets (x 470 and 666).
    add(fp, {478, 542, 60, 16}, "fp");
    modr.font = zlut.font = {platform::FontFace::Hud, 9};
    modr.foreColour = kBlueTeam.barTo;
    zlut.foreColour = kYellowTeam.barTo;
    add(modr, {16, 568, 33, 17}, "modr");
    add(zlut, {744, 568, 33, 17}, "zlut");
    // Online only: the round trip, beside the frame rate.
    ping.font = {platform::FontFace::Ui, 8};
    ping.foreColour = platform::rgb(255, 255, 255);
    ping.visible = false;
    // Between the panel's rivets (x 470 and 666, y 588), on plain steel.
    add(ping, {478, 578, 60, 16}, "ping");
    for (tk::Label* l : {&cas, &fp, &modr, &zlut, &ping}) l->enabled = false;

    buildCarriedFlagMarks();

    // Match beats: kills and captures where they happen; the countdown's card and the
    // ending's word over the middle of the field.
    announcements_.addTo(*this, {1, 1, match::kFieldW, match::kFieldH});
    add(introCard_, {(match::kFieldOuterW - IntroCard::kWidth) / 2,
                     (match::kFieldOuterH - IntroCard::kHeight) / 2, IntroCard::kWidth,
                     IntroCard::kHeight},
        "odpocet");
    add(endPlate_, {(match::kFieldOuterW - EndPlate::kWidth) / 2,
                    (match::kFieldOuterH - EndPlate::kHeight) / 2, EndPlate::kWidth,
                    EndPlate::kHeight},
        "konec");
    introCard_.visible = endPlate_.visible = false;

    // A watched replay's mark and keys lie over the field, clear of the HUD and of every
    // place a soldier starts or comes back (the corners and the middle of the sides).
    add(mark_, {(match::kFieldOuterW - ReplayMark::kWidth) / 2, 9, ReplayMark::kWidth,
                ReplayMark::kHeight},
        "zaznam");
    add(watchKeys_, {(match::kFieldOuterW - ReplayKeys::kWidth) / 2,
                     match::kFieldOuterH - 9 - ReplayKeys::kHeight, ReplayKeys::kWidth,
                     ReplayKeys::kHeight},
        "zaznamKlavesy");
    mark_.visible = watchKeys_.visible = false;
}

// The match's clocks are not timers: each frame takes its ticks from the frame schedule
// (frame_loop.cpp). The frame timer only wakes the loop for the next frame.
void GameScreen::buildTimers() {
    frameTimer.onTimer = [this] { frame(); };
    paceTimer.onTimer = [this] { paceSecond(); };
    // The pacing's second comes before the frame in a pass where both fall due, so the
    // frame that shows a new second shows the rate of the second just gone.
    add(paceTimer, 1000, false, "pace");
    add(frameTimer, 20, false, "frame");
}

// Every load gives the HUD its laid-out state again: full magazines, hidden frame rate.
// cas is written from the state as the match begins.
void GameScreen::resetControls() {
    auto layOut = [&](platform::ProgressBar& bar, platform::BarDirection dir,
                      platform::Pixel from, platform::Pixel to) {
        bar.max = match::kMagazine;
        bar.value = match::kMagazine;
        bar.text.clear();
        bar.direction = dir;
        bar.colourFrom = from;
        bar.colourTo = to;
        // "nabíjím" in white ringed with the shadow colour: it reads over the light end of
        // the gradient as well as over the dark one.
        bar.textColour = platform::rgb(255, 255, 255);
        bar.textOutlined = true;
        bar.textOutline = tk::look::kShadow;
        bar.background = barBack_.empty() ? nullptr : &barBack_;
        bar.barPicture = barPicture_.empty() ? nullptr : &barPicture_;
    };
    layOut(blueBar_, platform::BarDirection::FromLeft, kBlueTeam.barFrom, kBlueTeam.barTo);
    layOut(yellowBar_, platform::BarDirection::FromRight, kYellowTeam.barFrom, kYellowTeam.barTo);
    fp.visible = false;
    fp.caption.clear();
    // Keys and sticks held since before the match start nothing.
    input_->releaseAll(routed_);
    routed_.clear();
    // Alt+Enter switches the window mode unless Enter is one of the players' keys.
    const KeyBindings& keys = input_->bindings();
    tk::app().backend().setFullscreenToggle(!keys.find(platform::scancode::Return) &&
                                            !keys.find(platform::scancode::KeypadEnter));
}

// The frame is drawn straight into the play surface control's picture, again only where it
// changed, the HUD from the state, and only the parts that changed are sent to the window.
void GameScreen::paintFrame() {
    const match::MatchState& st = match.state();
    writeHud();
    showCarriedFlags();
    const std::vector<platform::Rect>& changed =
        drawChanges(st, match.level(), art_, pic.drawSurface(), damage_);
    if (tk::app().checkingPresents()) checkPlayField();
    changedInWindow_.clear();
    const int inner = pic.border ? 1 : 0;
    for (const platform::Rect& r : changed)
        changedInWindow_.push_back({pic.rect.x + inner + r.x, pic.rect.y + inner + r.y, r.w, r.h});
    tk::app().present(changedInWindow_);
}

// The developers' check: the play field drawn by its changes against a whole frame.
void GameScreen::checkPlayField() {
    platform::Surface whole;
    drawFrame(match.state(), match.level(), art_, whole);
    const std::vector<platform::Rect> wrong = platform::differingRects(whole, pic.drawSurface());
    if (wrong.empty()) return;
    tk::app().reportPresentDifference("the play field differs from a whole frame at " +
                                      std::to_string(wrong.front().x) + ", " +
                                      std::to_string(wrong.front().y));
}

// The magazines every frame (they change with each shot); the countdown and the scores
// as the one-second clock last wrote them.
void GameScreen::writeHud() {
    const match::MatchState& st = match.state();
    for (int n : {1, 2}) {
        const match::Soldier& s = st.player(n);
        platform::ProgressBar& bar = n == 1 ? blueBar_ : yellowBar_;
        bar.value = s.cartridges;
        bar.text = s.reloadShown ? match::kReloadingText : "";
        tk::Label& label = n == 1 ? modr : zlut;
        // While the match's word is up the labels show its results, the numbers the results
        // screen is about to show (the clock wrote them up to a second earlier).
        const bool final = beats_.ending();
        const int score = final ? (n == 1 ? ending_.result.blue : ending_.result.yellow) : s.shownScore;
        // Until the clock first writes it, a label reads as laid out: "0", or "0 %".
        if (!s.scoreShown && !final) label.caption = st.mode.sniper ? "0 %" : "0";
        else label.caption = std::to_string(score) + (st.mode.sniper ? "%" : " b");
    }
    cas.caption = std::to_string(st.secondsLeft);
}

// A frame the driver advanced: its sounds once, its kills and captures where it is shown
// as it happens.
void GameScreen::heard(const HeardFrame& f) {
    sounds_.play(f.frame, f.events);
    if (f.announced) announcements_.hear(f.events, match.state());
}

namespace {

// Half the size of a sprite, its black background (the transparent part) turned into the
// colour under it on the panel, so a small flag can sit on the HUD as a plain picture.
platform::Surface smallFlag(const Surface& flag, const Surface& panel, int x, int y) {
    platform::Surface out(flag.width() / 2, flag.height() / 2);
    for (int j = 0; j < out.height(); ++j)
        for (int i = 0; i < out.width(); ++i) {
            const platform::Pixel p = flag.at(2 * i, 2 * j);
            const bool clear = (p & 0xFFFFFF) == 0;
            const bool inPanel = x + i < panel.width() && y + j < panel.height();
            out.set(i, j, clear && inPanel ? panel.at(x + i, y + j) : p);
        }
    return out;
}

}  // namespace

// Who carries a flag is hard to see on the field (the flag is drawn under its carrier),
// so the HUD shows the carried flag beside the carrier's score.
void GameScreen::buildCarriedFlagMarks() {
    // Above the start of each side's line on the panel, clear of the plates and the stars.
    constexpr int kBlueMarkX = 118, kYellowMarkX = 652, kMarkY = 543;
    const MatchArt& sp = art_;
    const Surface& panel = std::as_const(Image2).surface();
    mvlajka.setPicture(smallFlag(sp.vlajka2, panel, kBlueMarkX, kMarkY - 536));
    zvlajka.setPicture(smallFlag(sp.vlajka, panel, kYellowMarkX, kMarkY - 536));
    add(mvlajka, {kBlueMarkX, kMarkY, match::kFlagW / 2, match::kFlagH / 2}, "mvlajka");
    add(zvlajka, {kYellowMarkX, kMarkY, match::kFlagW / 2, match::kFlagH / 2}, "zvlajka");
    mvlajka.enabled = zvlajka.enabled = false;
    mvlajka.visible = zvlajka.visible = false;
}

void GameScreen::showCarriedFlags() {
    const match::MatchState& st = match.state();
    const bool blue = st.mode.ctf && st.player(1).hasFlag;
    const bool yellow = st.mode.ctf && st.player(2).hasFlag;
    if (blue == mvlajka.visible && yellow == zvlajka.visible) return;
    mvlajka.visible = blue;
    zvlajka.visible = yellow;
    invalidate();
}

}  // namespace play
