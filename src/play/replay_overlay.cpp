#include "play/replay_overlay.h"

#include <algorithm>

#include "platform/damage.h"
#include "platform/text.h"
#include "toolkit/toolkit_look.h"

namespace play {

namespace look = tk::look;
using platform::Pixel;
using platform::Rect;
using platform::Surface;

namespace {

constexpr double kPlateOpacity = 0.72;  // the field shows through, the text stays readable
constexpr platform::Font kMarkFont{platform::FontFace::Hud, 17};
constexpr platform::Font kSmallFont{platform::FontFace::Ui, 9};
constexpr platform::Font kKeyFont{platform::FontFace::UiBold, 9};

// The plate itself: the screens' dark board with their thin light frame.
void plate(Surface& s) {
    const Rect all{0, 0, s.width(), s.height()};
    look::roundRect(s, all, 8, look::kPage, kPlateOpacity);
    look::roundFrame(s, all, 8, 1, look::kMuted, 0.55);
}

}  // namespace

// ---- OverlayPlate ----------------------------------------------------------------------

void OverlayPlate::paint(Surface& dst, bool) { blend(dst, rect); }

bool OverlayPlate::paintPart(Surface& dst, const Rect& clip, bool) {
    blend(dst, platform::intersect(clip, rect));
    return true;
}

// Over black a pixel shows c·a, over white c·a + 255·(1 − a): together they give what
// the painting makes of any colour beneath, channel by channel.
void OverlayPlate::blend(Surface& dst, const Rect& part) {
    if (built_ != generation_) {
        overBlack_ = Surface(rect.w, rect.h, platform::rgb(0, 0, 0));
        overWhite_ = Surface(rect.w, rect.h, platform::rgb(255, 255, 255));
        paintOn(overBlack_);
        paintOn(overWhite_);
        built_ = generation_;
    }
    painted_ = generation_;
    const Rect r = platform::intersect(part, Rect{0, 0, dst.width(), dst.height()});
    for (int y = r.y; y < r.y + r.h; ++y) {
        Pixel* row = dst.row(y);
        const Pixel* black = overBlack_.row(y - rect.y);
        const Pixel* white = overWhite_.row(y - rect.y);
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Pixel overB = black[x - rect.x], overW = white[x - rect.x];
            Pixel out = 0;
            for (int shift : {16, 8, 0}) {
                const int b = int((overB >> shift) & 255), w = int((overW >> shift) & 255);
                const int under = int((row[x] >> shift) & 255);
                out |= Pixel(std::clamp(b + ((w - b) * under + 127) / 255, 0, 255)) << shift;
            }
            row[x] = out;
        }
    }
}

// ---- ReplayMark --------------------------------------------------------------------------

void ReplayMark::show(const std::string& date, bool paused, int speed) {
    if (date == date_ && paused == paused_ && speed == speed_) return;
    date_ = date;
    paused_ = paused;
    speed_ = speed;
    changed();
}

void ReplayMark::paintOn(Surface& s) const {
    plate(s);
    // The sign as the screens' round buttons show it: playing, or the two bars of a pause.
    look::disc(s, kSignX, kSignY, 17, look::kButtonRing);
    look::disc(s, kSignX, kSignY, 15, look::kButtonFill);
    look::glyph(s, paused_ ? look::Glyph::Pause : look::Glyph::Play, kSignX, kSignY, 17,
                paused_ ? look::kYellow : look::kInk);
    look::shadowText(s, kMarkFont, "ZÁZNAM", Rect{50, 4, 110, 24}, look::kYellow);
    look::shadowText(s, kSmallFont, date_, Rect{50, 28, 170, 16}, look::kMuted);
    const std::string state = paused_ ? "pauza" : speed_ == 1 ? "" : std::to_string(speed_) + "×";
    look::shadowText(s, kMarkFont, state, Rect{150, 4, 70, 24}, look::kInk, platform::Align::Right);
}

// ---- ReplayKeys --------------------------------------------------------------------------

void ReplayKeys::paintOn(Surface& s) const {
    plate(s);
    // Each key in bold ink, what it does in the muted ink after it. The fonts have no
    // arrows: the Left arrow is drawn.
    struct Entry {
        bool arrow;
        const char* key;
        const char* what;
    };
    const Entry entries[] = {{false, "Mezerník / P", "pauza"},
                             {false, "1  2  4", "rychlost"},
                             {true, "/ Backspace", "o 10 s zpět"},
                             {false, "Esc", "konec"}};
    const double mid = s.height() / 2.0;
    int x = 14;
    for (const Entry& e : entries) {
        if (e.arrow) {
            look::stroke(s, x + 1, mid, x + 11, mid, 1.8, look::kInk);
            look::stroke(s, x + 1, mid, x + 5, mid - 4, 1.8, look::kInk);
            look::stroke(s, x + 1, mid, x + 5, mid + 4, 1.8, look::kInk);
            x += 16;
        }
        const int kw = platform::measureText(kKeyFont, e.key).w;
        look::shadowText(s, kKeyFont, e.key, Rect{x, 0, kw + 2, s.height()}, look::kInk);
        x += kw + 6;
        const int ww = platform::measureText(kSmallFont, e.what).w;
        look::shadowText(s, kSmallFont, e.what, Rect{x, 0, ww + 2, s.height()}, look::kMuted);
        x += ww + 22;
    }
}

}  // namespace play
