#include "play/match_intro.h"

#include <string_view>

#include "toolkit/keys.h"
#include "platform/text.h"
#include "toolkit/toolkit_look.h"
#include "play/input_router.h"
#include "play/key_bindings.h"
#include "play/team_colours.h"

namespace play {

namespace look = tk::look;
using platform::Rect;
using platform::Surface;

MatchBeats::Step MatchBeats::tick() {
    if (countdown_ > 0) return --countdown_ == 0 ? Step::Go : Step::Hold;
    if (ending_ > 0) return --ending_ == 0 ? Step::Finish : Step::Hold;
    return Step::Play;
}

std::string keysText(const KeyBindings& keys, int player,
                     const std::function<std::string(int)>& keyName) {
    namespace sc = platform::scancode;
    const int up = keys.key(player, Action::Up), down = keys.key(player, Action::Down);
    const int left = keys.key(player, Action::Left), right = keys.key(player, Action::Right);
    std::string steer;
    if (up == sc::Up && down == sc::Down && left == sc::Left && right == sc::Right) {
        steer = "šipky";
    } else {
        // In the order a hand reads them on the usual block: up, left, down, right.
        for (int k : {up, left, down, right}) steer += (steer.empty() ? "" : " ") + keyName(k);
    }
    return steer + " + " + keyName(keys.key(player, Action::Fire));
}

IntroText introText(const KeyBindings& keys, const InputRouter& input, bool computer,
                    const std::function<std::string(int)>& keyName) {
    IntroText t;
    auto side = [&](int player) {
        std::string s = keysText(keys, player, keyName);
        if (input.controllerOf(player) >= 0) s += "\nnebo ovladač";
        return s;
    };
    t.blueKeys = side(1);
    t.yellowKeys = computer ? "počítač" : side(2);
    // Against the computer the player must know at once which soldier is his: the keys of
    // the other one do nothing.
    t.headline = computer ? "Jsi modrý (" + keysText(keys, 1, keyName) + ")" : "Připravte se";
    return t;
}

namespace {

constexpr double kPlateOpacity = 0.78;
constexpr platform::Font kHeadline{platform::FontFace::Hud, 22};
constexpr platform::Font kNumber{platform::FontFace::Hud, 96};
constexpr platform::Font kSide{platform::FontFace::Hud, 24};
constexpr platform::Font kKeys{platform::FontFace::UiBold, 14};
constexpr platform::Font kEndWord{platform::FontFace::Hud, 56};

// The screens' dark board, framed by an opaque light line (which the end-to-end tests
// also look for: the middle of the countdown card's top edge).
void plate(Surface& s) {
    const Rect all{0, 0, s.width(), s.height()};
    look::roundRect(s, all, 12, look::kPage, kPlateOpacity);
    look::roundFrame(s, all, 12, 2, look::kMuted);
}

// Lines of `text` (split at '\n') one under another from `top`.
void lines(Surface& s, std::string_view text, int x, int top, int w, platform::Align align) {
    int y = top;
    while (true) {
        const std::size_t end = text.find('\n');
        look::shadowText(s, kKeys, text.substr(0, end), Rect{x, y, w, 22}, look::kInk, align);
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
        y += 22;
    }
}

}  // namespace

void IntroCard::show(const IntroText& text, int number) {
    if (number == number_ && text.headline == text_.headline && text.blueKeys == text_.blueKeys &&
        text.yellowKeys == text_.yellowKeys)
        return;
    text_ = text;
    number_ = number;
    changed();
}

void IntroCard::paintOn(Surface& s) const {
    plate(s);
    const int w = s.width();
    look::shadowText(s, kHeadline, text_.headline, Rect{16, 10, w - 32, 34}, look::kYellow,
                     platform::Align::Center);
    // Each side under its own corner of the card, as the soldiers start in theirs.
    look::shadowText(s, kSide, "Modrý", Rect{24, 70, 190, 34}, kBlueTeam.word);
    lines(s, text_.blueKeys, 24, 108, 190, platform::Align::Left);
    look::shadowText(s, kSide, "Žlutý", Rect{w - 214, 70, 190, 34}, kYellowTeam.word,
                     platform::Align::Right);
    lines(s, text_.yellowKeys, w - 214, 108, 190, platform::Align::Right);
    if (number_ > 0)
        look::shadowText(s, kNumber, std::to_string(number_), Rect{w / 2 - 70, 56, 140, 150},
                         look::kInk, platform::Align::Center);
}

void EndPlate::show(const std::string& word) {
    if (word == word_) return;
    word_ = word;
    changed();
}

void EndPlate::paintOn(Surface& s) const {
    plate(s);
    look::shadowText(s, kEndWord, word_, Rect{0, 0, s.width(), s.height()}, look::kYellow,
                     platform::Align::Center);
}

}  // namespace play
