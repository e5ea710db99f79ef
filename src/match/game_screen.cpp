#include "match/game_screen.h"

#include <utility>

#include "match/ammunition.h"
#include "match/sprites.h"
#include "platform/display.h"
#include "platform/picture.h"

namespace match {

GameScreen::GameScreen() : tk::Window("Kelové - hra", 800, 600) {
    // Tab is the yellow soldier's fire key: it must reach the keys, never move a focus.
    wantsTab = true;
    // The frame loop shows every finished frame itself; the event loop need not.
    presentsItself = true;
    backColour = platform::rgb(0, 0, 0);
    loadSpriteSet(state.sprites);
    barBack_ = platform::embeddedPicture("hud/bar_back.png");
    barPicture_ = platform::embeddedPicture("hud/bar.png");
    buildControls();
    cas.caption = "160";

    onLoad = [this] {
        resetControls();
        platform::navrch(*this);
    };
    onUnload = [this] { heldKeys_.clear(); };
    onKeyDown = [this](const tk::KeyEvent& e) { return keyPress(e); };
    onKeyUp = [this](const tk::KeyEvent& e) { keyRelease(e); };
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

    mnaboje.model = &state.mnaboje;
    znaboje.model = &state.znaboje;
    mnaboje.enabled = znaboje.enabled = false;
    add(mnaboje, {16, 547, 35, 13}, "mnaboje");
    add(znaboje, {744, 547, 35, 13}, "znaboje");

    cas.font = {platform::FontFace::Hud, 12};
    cas.foreColour = platform::rgb(255, 255, 255);
    add(cas, {368, 556, 49, 25}, "cas");
    fp.font = {platform::FontFace::Ui, 8};
    fp.foreColour = platform::rgb(255, 255, 255);
    add(fp, {424, 560, 49, 17}, "fp");
    modr.font = zlut.font = {platform::FontFace::Hud, 9};
    modr.foreColour = platform::rgb(204, 238, 255);
    zlut.foreColour = platform::rgb(254, 247, 207);
    add(modr, {16, 568, 33, 17}, "modr");
    add(zlut, {744, 568, 33, 17}, "zlut");
    for (tk::Label* l : {&cas, &fp, &modr, &zlut}) l->enabled = false;

    Timer1.onTimer = [this] { secondTick(); };
    Timer2.onTimer = [this] { reloadTick(state); };
    Timer3.onTimer = [this] { pickupTick(); };
    Timer4.onTimer = [this] { cloudTick(); };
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
    layOut(state.mnaboje, platform::BarDirection::FromLeft, platform::rgb(0, 128, 192),
           platform::rgb(204, 238, 255));
    layOut(state.znaboje, platform::BarDirection::FromRight, platform::rgb(239, 171, 31),
           platform::rgb(254, 247, 207));
    fp.visible = false;
    fp.caption.clear();
    modr.caption = "0 b";
    zlut.caption = "0 b";
    heldKeys_.clear();
}

// The finished frame moves into the play surface control without a copy. The picture that
// comes back in exchange is stale, but drawFrame redraws every pixel of it next frame.
void GameScreen::showFrame() {
    std::swap(pic.surface(), state.pic);
    tk::app().present();
}

}  // namespace match
