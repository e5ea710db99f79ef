#include "shell/results_screen.h"

#include "play/team_colours.h"

#include <charconv>
#include <cstdint>
#include <utility>
#include <string>

#include "toolkit/display.h"
#include "platform/picture.h"
#include "toolkit/assets.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "shell/screen_look.h"
#include "shell/screens.h"

namespace shell {

int barTarget(const platform::ProgressBar& bar) {
    int v = 0;
    const std::string& t = bar.tag;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() ? v : 0;
}

namespace {

// The screens' bold face, large enough to read across the room.
const platform::Font kNumberFont{platform::FontFace::UiBold, 15};
constexpr platform::Pixel kNumberShadow = platform::rgb(10, 30, 52);
constexpr int kNumberGap = 3;  // between the number and the top of the filled part

}  // namespace

std::string winnerText(int mbod, int zbod) {
    if (mbod > zbod) return "Vyhrál modrý";
    if (zbod > mbod) return "Vyhrál žlutý";
    return "Remíza";
}

std::string BarNumber::text() const {
    const platform::ProgressBar& b = *bar->model;
    // The bar shows nothing below zero; the number still tells the result.
    const int target = barTarget(b);
    const int shown = target < 0 ? target : b.value;
    return std::to_string(shown) + (unit == ResultUnit::Percent ? " %" : "");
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

ResultsScreen::ResultsScreen() : tk::Window("Kelové - výsledky hry", 1024, 768) {
    buildControls();
    onLoad = [this] { backColour = platform::rgb(48, 111, 160); };
    onKeyDown = [this](const tk::KeyEvent& e) {
        if (e.keyCode == tk::vk::Escape) back();
        return true;  // no other key does anything here
    };
}

void ResultsScreen::buildControls() {
    Image1.setPicture(platform::embeddedPicture("screens/results.png"));
    Image1.enabled = false;
    add(Image1, {176, 152, 640, 480}, "Image1");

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

    // Who won, under the trophy, where the painted picture leaves room for it.
    vitez.font = platform::Font{platform::FontFace::Narrow, 17};
    vitez.foreColour = platform::rgb(238, 245, 250);
    vitez.align = platform::Align::Center;
    vitez.enabled = false;
    add(vitez, {556, 478, 200, 30}, "vitez");

    // The numbers ride above the bars, up over the board's edge once a bar is full.
    const std::pair<BarNumber*, tk::ProgressBarControl*> numbers[] = {{&mnum, &mbar}, {&znum, &zbar}};
    for (auto [number, bar] : numbers) {
        number->bar = bar;
        number->enabled = false;
        add(*number, {bar->rect.x - 24, bar->rect.y - 40, bar->rect.w + 48, bar->rect.h + 40},
            bar == &mbar ? "mnum" : "znum");
    }
    mnum.colour = platform::rgb(110, 182, 250);
    znum.colour = platform::rgb(250, 204, 70);

    Image2.onClick = [this] { back(); };
    Image3.onClick = [this] { help(); };
    zaznam.onClick = [this] { replay(); };
    znovu.onClick = [this] { replay(); };
    add(Image2, {184, 584, 49, 49}, "Image2");
    add(Image3, {760, 576, 65, 57}, "Image3");
    // Button and caption in one picture over the background, painted to match it.
    setEmbeddedPicture(zaznam, "screens/results_replay.png");
    zaznam.visible = false;
    add(zaznam, {344, 576, 152, 56}, "zaznam");
    setEmbeddedPicture(znovu, "screens/results_replay_again.png");
    znovu.visible = false;
    add(znovu, {344, 576, 200, 56}, "znovu");

    placeOnBoard(*this, frame);

    Timer1.onTimer = [this] { tick(); };
    add(Timer1, 25, false, "Timer1");
}

void ResultsScreen::vysledky(const std::int16_t& mbod, const std::int16_t& zbod, ResultUnit unit) {
    mnum.unit = znum.unit = unit;
    vitez.caption = winnerText(mbod, zbod);
    zaznam.visible = onReplay && !replayAgain;
    znovu.visible = onReplay && replayAgain;
    tk::app().showCursor(true);
    show();
    platform::prehraj("potlesk", 4, false);
    mbar.bar().value = 0;
    zbar.bar().value = 0;
    mbar.bar().tag = std::to_string(mbod);
    zbar.bar().tag = std::to_string(zbod);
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
    int mTarget = barTarget(m), zTarget = barTarget(z);
    if (mTarget > m.value) ++m.value;
    if (zTarget > z.value) ++z.value;
    // "Reached" rather than "equal", so a target below zero cannot keep the clock running.
    if (zTarget <= z.value && mTarget <= m.value) Timer1.setEnabled(false);
    invalidate();
}

void ResultsScreen::back() {
    // An empty name on the applause's channel cuts the applause off.
    platform::prehraj("", 4, false);
    if (!screens().mainMenu) {  // a match started directly, without the menus
        tk::app().quit();
        return;
    }
    tk::Window& menu = screens().mainMenu();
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

void ResultsScreen::help() {
    if (!screens().help) return;
    tk::Window& h = screens().help();
    h.show();
    hide();
    platform::navrch(h);
}

}  // namespace shell
