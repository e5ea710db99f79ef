#include "match/game_screen.h"

#include <utility>

#include "match/frame_log.h"
#include "match/geometry.h"
#include "match/renderer.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/picture.h"
#include "platform/sound.h"

namespace match {

GameScreen::GameScreen() : tk::Window("Kelové - hra", 800, 600) {
    // Tab is the yellow soldier's fire key: it must reach the keys, never move a focus.
    wantsTab = true;
    // The frame loop shows every finished frame itself; the event loop need not.
    presentsItself = true;
    backColour = platform::rgb(0, 0, 0);
    barBack_ = platform::embeddedPicture("hud/bar_back.png");
    barPicture_ = platform::embeddedPicture("hud/bar.png");
    buildControls();
    buildTimers();
    cas.caption = "160";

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
}

void GameScreen::buildControls() {
    pic.border = true;
    pic.enabled = false;
    add(pic, {0, 0, kFieldOuterW, kFieldOuterH}, "pic");

    Image2.setPicture(platform::embeddedPicture("hud/panel.png"));
    // The frame-rate label stays hidden until a player asks for it; nothing hides it again.
    Image2.onClick = [this] {
        fp.visible = true;
        invalidate();
    };
    add(Image2, {0, 536, 799, 60}, "Image2");

    mnaboje.model = &match.state().mnaboje;
    znaboje.model = &match.state().znaboje;
    mnaboje.enabled = znaboje.enabled = false;
    add(mnaboje, {16, 547, 35, 13}, "mnaboje");
    add(znaboje, {744, 547, 35, 13}, "znaboje");

    cas.font = {platform::FontFace::Hud, 12};
    cas.foreColour = platform::rgb(255, 255, 255);
    add(cas, {368, 556, 49, 25}, "cas");
    fp.font = {platform::FontFace::Ui, 8};
    fp.foreColour = platform::rgb(255, 255, 255);
    // Above the start of the yellow line, where it covers nothing of the panel's art.
    add(fp, {440, 542, 60, 16}, "fp");
    modr.font = zlut.font = {platform::FontFace::Hud, 9};
    modr.foreColour = platform::rgb(204, 238, 255);
    zlut.foreColour = platform::rgb(254, 247, 207);
    add(modr, {16, 568, 33, 17}, "modr");
    add(zlut, {744, 568, 33, 17}, "zlut");
    for (tk::Label* l : {&cas, &fp, &modr, &zlut}) l->enabled = false;

    buildCarriedFlagMarks();
}

void GameScreen::buildTimers() {
    Timer1.onTimer = [this] { clockTick(Clock::Second); };
    Timer2.onTimer = [this] { clockTick(Clock::Reload); };
    Timer3.onTimer = [this] { clockTick(Clock::Pickup); };
    Timer4.onTimer = [this] { clockTick(Clock::Cloud); };
    // The one-second clock is started by the set-up; the others run while the window is
    // loaded.
    add(Timer1, 1000, false, "Timer1");
    add(Timer2, 1500, true, "Timer2");
    add(Timer3, 20000, true, "Timer3");
    add(Timer4, 10, true, "Timer4");
}

// Every load gives the HUD its laid-out state again: full magazines, hidden frame rate.
// cas is left alone, because the caller writes the limit into it before the match.
void GameScreen::resetControls() {
    auto layOut = [&](platform::ProgressBar& bar, platform::BarDirection dir,
                      platform::Pixel from, platform::Pixel to) {
        bar.max = kMagazine;
        bar.value = kMagazine;
        bar.text.clear();
        bar.direction = dir;
        bar.colourFrom = from;
        bar.colourTo = to;
        bar.textColour = platform::rgb(255, 255, 255);
        bar.background = barBack_.empty() ? nullptr : &barBack_;
        bar.barPicture = barPicture_.empty() ? nullptr : &barPicture_;
    };
    layOut(match.state().mnaboje, platform::BarDirection::FromLeft, platform::rgb(0, 128, 192),
           platform::rgb(204, 238, 255));
    layOut(match.state().znaboje, platform::BarDirection::FromRight, platform::rgb(239, 171, 31),
           platform::rgb(254, 247, 207));
    fp.visible = false;
    fp.caption.clear();
    // Keys and sticks held since before the match start nothing.
    input_->releaseAll(routed_);
    routed_.clear();
    wasDead_[1] = wasDead_[2] = false;
    // Alt+Enter switches the window mode unless Enter is one of the players' keys.
    const KeyBindings& keys = input_->bindings();
    tk::app().backend().setFullscreenToggle(!keys.find(platform::scancode::Return) &&
                                            !keys.find(platform::scancode::KeypadEnter));
}

// The frame is drawn straight into the play surface control's picture, again only where it
// changed, and only those parts are sent to the window.
void GameScreen::paintFrame(const MatchState& st) {
    const std::vector<platform::Rect>& changed = drawChanges(st, pic.drawSurface(), damage_);
    if (tk::app().checkingPresents()) checkPlayField(st);
    changedInWindow_.clear();
    const int inner = pic.border ? 1 : 0;
    for (const platform::Rect& r : changed)
        changedInWindow_.push_back({pic.rect.x + inner + r.x, pic.rect.y + inner + r.y, r.w, r.h});
    tk::app().present(changedInWindow_);
}

// The developers' check: the play field drawn by its changes against a whole frame.
void GameScreen::checkPlayField(const MatchState& st) {
    platform::Surface whole;
    drawFrame(st, whole);
    const std::vector<platform::Rect> wrong = platform::differingRects(whole, pic.drawSurface());
    if (wrong.empty()) return;
    tk::app().reportPresentDifference("the play field differs from a whole frame at " +
                                      std::to_string(wrong.front().x) + ", " +
                                      std::to_string(wrong.front().y));
}

// Sounds leave the match as requests; they are played here, in the order asked.
void GameScreen::playSounds() {
    for (const SoundEvent& s : match.takeSounds()) platform::prehraj(s.name, s.channel, false);
    rumbleOnHits();
}

// A soldier just hit: a short rumble in his player's controller, where it has one.
void GameScreen::rumbleOnHits() {
    for (int p = 1; p <= 2; ++p) {
        bool dead = match.state().player(p).dead;
        if (dead && !wasDead_[p] && !playback_) {
            int pad = input_->controllerOf(p);
            if (pad >= 0) tk::app().rumble(pad, 0.8, 250);
        }
        wasDead_[p] = dead;
    }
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
    const SpriteSet& sp = match.state().sprites;
    const Surface& panel = std::as_const(Image2).surface();
    mvlajka.setPicture(smallFlag(sp.vlajka2, panel, kBlueMarkX, kMarkY - 536));
    zvlajka.setPicture(smallFlag(sp.vlajka, panel, kYellowMarkX, kMarkY - 536));
    add(mvlajka, {kBlueMarkX, kMarkY, kFlagW / 2, kFlagH / 2}, "mvlajka");
    add(zvlajka, {kYellowMarkX, kMarkY, kFlagW / 2, kFlagH / 2}, "zvlajka");
    mvlajka.enabled = zvlajka.enabled = false;
    mvlajka.visible = zvlajka.visible = false;
}

void GameScreen::showCarriedFlags() {
    const MatchState& st = match.state();
    const bool blue = st.options.ctf && st.player(1).hasFlag;
    const bool yellow = st.options.ctf && st.player(2).hasFlag;
    if (blue == mvlajka.visible && yellow == zvlajka.visible) return;
    mvlajka.visible = blue;
    zvlajka.visible = yellow;
    invalidate();
}

}  // namespace match
