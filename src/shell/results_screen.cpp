#include "shell/results_screen.h"

#include "play/team_colours.h"

#include <cstdint>
#include <tuple>
#include <utility>

#include "toolkit/toolkit_look.h"
#include <string>

#include "toolkit/display.h"
#include "platform/picture.h"
#include "toolkit/assets.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/help_screen.h"
#include "shell/screen_look.h"

namespace shell {

namespace {

// The screens' bold face, large enough to read across the room.
const platform::Font kNumberFont{platform::FontFace::UiBold, 15};
constexpr platform::Pixel kNumberShadow = tk::look::kShadow;
const platform::Font kHeadlineFont{platform::FontFace::Narrow, 26};
constexpr int kNumberGap = 3;  // between the number and the top of the filled part

}  // namespace

int winnerOf(int mbod, int zbod, Outcome outcome) {
    if (outcome.abandoned || mbod == zbod) return 0;
    return mbod > zbod ? 1 : 2;
}

std::string winnerText(int mbod, int zbod, Outcome outcome) {
    if (outcome.abandoned) return "Zápas přerušen";
    switch (winnerOf(mbod, zbod, outcome)) {
    case 1: return outcome.computer ? "Vyhrál jsi" : "Vyhrál modrý";
    case 2: return outcome.computer ? "Vyhrál počítač" : "Vyhrál žlutý";
    default: return "Remíza";
    }
}

platform::Surface blueTrophy(const platform::Surface& withTrophy, const platform::Surface& bare) {
    platform::Surface out = withTrophy;
    if (bare.width() != out.width() || bare.height() != out.height()) return out;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const platform::Pixel p = out.at(x, y);
            if (p == bare.at(x, y)) continue;
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Gold and its cream star turn blue; the shadow under the cup is cool already.
            if (r > b) out.set(x, y, platform::rgb(std::uint8_t(b * 0.55 + r * 0.2),
                                                   std::uint8_t(g * 0.9),
                                                   std::uint8_t(r)));
        }
    return out;
}

std::string BarNumber::text() const {
    const platform::ProgressBar& b = *bar->model;
    // The bar shows nothing below zero; the number still tells the result.
    const int goal = target ? *target : 0;
    const int shown = goal < 0 ? goal : b.value;
    return std::to_string(shown) + (unit == ResultUnit::Percent ? "%" : "");
}

platform::Rect BarNumber::textBox() const {
    const platform::ProgressBar& b = *bar->model;
    const platform::Rect r = bar->rect;
    const int inner = r.h - 2;
    int filled = 0;
    if (b.max > 0 && b.value > 0) filled = b.value >= b.max ? inner : int(std::int64_t(inner) * b.value / b.max);
    const std::string s = text();
    const platform::TextSize size = platform::measureText(kNumberFont, s);
    const int fillTop = r.y + 1 + inner - filled;
    return {r.x + (r.w - size.w) / 2, fillTop - kNumberGap - size.h, size.w, size.h};
}

void BarNumber::paint(platform::Surface& dst, bool) {
    if (!bar) return;
    const std::string s = text();
    const platform::Rect box = textBox();
    platform::drawText(dst, kNumberFont, s, box.x + 1, box.y + 1, kNumberShadow);
    platform::drawText(dst, kNumberFont, s, box.x, box.y, colour);
}

ResultsScreen::ResultsScreen() : ShellScreen("Kelové - výsledky hry", "screens/results.png") {
    withTrophy_ = std::as_const(Image1).surface();
    bare_ = platform::embeddedPicture("screens/results_bare.png");
    buildControls();
}

void ResultsScreen::buildControls() {

    for (auto* bar : {&mbar, &zbar}) {
        bar->enabled = false;
        bar->bar().direction = platform::BarDirection::FromBottom;
        bar->bar().value = 0;
    }
    mbar.bar().colourFrom = play::kBlueTeam.barFrom;
    mbar.bar().colourTo = play::kBlueTeam.barTo;
    zbar.bar().colourFrom = play::kYellowTeam.barFrom;
    zbar.bar().colourTo = play::kYellowTeam.barTo;
    add(mbar, {232, 272, 71, 224}, "mbar");
    add(zbar, {400, 273, 71, 223}, "zbar");
    // The empty part of a bar shows the painted board under it, so 0 reads as empty.
    const std::pair<tk::ProgressBarControl*, platform::Surface*> backs[] = {{&mbar, &mbarBack},
                                                                           {&zbar, &zbarBack}};
    for (auto [bar, back] : backs) {
        *back = platform::Surface(bar->rect.w, bar->rect.h);
        platform::blitCopy(*back, 0, 0, Image1.surface(), bar->rect.x - 176, bar->rect.y - 152,
                           bar->rect.w, bar->rect.h);
        bar->bar().background = back;
    }
    // The base line the bars stand on, across the dark panel behind them (as painted).
    add(Line1, 220, 496, 483, 496, "Line1");

    // The outcome under the trophy, where the painted picture leaves room for it.
    vitez.font = kHeadlineFont;
    vitez.foreColour = tk::look::kInk;
    vitez.align = platform::Align::Center;
    vitez.enabled = false;
    add(vitez, {506, 474, 300, 44}, "vitez");

    // The numbers ride above the bars, up over the board's edge once a bar is full.
    const std::tuple<BarNumber*, tk::ProgressBarControl*, const int*> numbers[] = {
        {&mnum, &mbar, &mTarget}, {&znum, &zbar, &zTarget}};
    for (auto [number, bar, target] : numbers) {
        number->bar = bar;
        number->target = target;
        number->enabled = false;
        add(*number, {bar->rect.x - 24, bar->rect.y - 40, bar->rect.w + 48, bar->rect.h + 40},
            bar == &mbar ? "mnum" : "znum");
    }
    mnum.colour = tk::look::kBlue;
    znum.colour = tk::look::kYellow;

    Image2.onClick = [this] { back(); };
    Image3.onClick = [this] { help(); };
    zaznam.onClick = [this] { replay(); };
    znovu.onClick = [this] { replay(); };
    add(Image2, {184, 584, 49, 49}, "Image2");
    add(Image3, {760, 576, 65, 57}, "Image3");
    roundSpot(Image2, 23);
    roundSpot(Image3, 24, -4);
    paintedCaption(*this, menuWord, {236, 594, 90, 30}, Image2, "menuWord");
    // Button and caption in one picture over the background, painted to match it.
    setEmbeddedPicture(zaznam, "screens/results_replay.png");
    zaznam.visible = false;
    add(zaznam, {344, 576, 152, 56}, "zaznam");
    setEmbeddedPicture(znovu, "screens/results_replay_again.png");
    znovu.visible = false;
    add(znovu, {344, 576, 200, 56}, "znovu");

    roundSpot(zaznam, 23, 8 + 24.5 - 76, 4.5);
    roundSpot(znovu, 23, 8 + 24.5 - 100, 4.5);
    focusOrder({&Image2, &zaznam, &znovu, &Image3});
    placeOnBoard();

    Timer1.onTimer = [this] { tick(); };
    add(Timer1, 25, false, "Timer1");
}

void ResultsScreen::showTrophy(int winner) {
    trophy_ = winner;
    if (bare_.empty()) return;  // the art without the trophy is missing: the picture stays
    if (winner == 0) Image1.setPicture(bare_);
    else if (winner == 1) Image1.setPicture(blueTrophy(withTrophy_, bare_));
    else Image1.setPicture(withTrophy_);
    // The headline stands where the trophy stood when there is none.
    vitez.rect.y = (winner == 0 ? 370 : 474) + kBoardShiftY;
}

void ResultsScreen::vysledky(const std::int16_t& mbod, const std::int16_t& zbod, ResultUnit unit,
                             Outcome outcome) {
    mnum.unit = znum.unit = unit;
    const int winner = winnerOf(mbod, zbod, outcome);
    vitez.caption = winnerText(mbod, zbod, outcome);
    vitez.foreColour = winner == 1 ? tk::look::kBlue : winner == 2 ? tk::look::kYellow : tk::look::kInk;
    showTrophy(winner);
    zaznam.visible = onReplay && !replayAgain;
    znovu.visible = onReplay && replayAgain;
    tk::app().showCursor(true);
    setFocus(&Image2);
    show();
    // Applause for a match played out, not for one given up.
    if (!outcome.abandoned) platform::prehraj("potlesk", 4, false);
    mbar.bar().value = 0;
    zbar.bar().value = 0;
    mTarget = mbod;
    zTarget = zbod;
    // A common maximum: the larger result ends with its bar full.
    int top = mbod > zbod ? mbod : zbod;
    if (top > 0) {
        mbar.bar().max = top;
        zbar.bar().max = top;
    }
    invalidate();
    Timer1.setEnabled(true);
}

void ResultsScreen::tick() {
    auto& m = mbar.bar();
    auto& z = zbar.bar();
    if (mTarget > m.value) ++m.value;
    if (zTarget > z.value) ++z.value;
    // "Reached" rather than "equal", so a target below zero cannot keep the clock running.
    if (zTarget <= z.value && mTarget <= m.value) Timer1.setEnabled(false);
    invalidate();
}

void ResultsScreen::back() {
    // An empty name on the applause's channel cuts the applause off.
    platform::prehraj("", 4, false);
    if (!menuScreen) {  // a match started directly, without the menus
        tk::app().quit();
        return;
    }
    tk::Window& menu = menuScreen();
    menu.show();
    platform::navrch(menu);
}

void ResultsScreen::replay() {
    if (!onReplay) return;
    platform::prehraj("", 4, false);  // the applause stops, as on the way back
    Timer1.setEnabled(false);
    hide();
    onReplay();
}

// Help comes back here: the results and their replay stay.
void ResultsScreen::help() {
    if (!helpScreen) return;
    tk::Window& h = helpScreen();
    if (auto* screen = dynamic_cast<HelpScreen*>(&h)) return screen->openFrom(*this);
    h.show();
    hide();
    platform::navrch(h);
}

}  // namespace shell
