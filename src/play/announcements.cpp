/*
 * Turns a frame's kills and captures into short-lived flashes and paints each one on a plate of
 * its own over the field. hear queues one flash per event and keeps at most three, dropping the
 * oldest. frame ages every flash by one frame, then maps flash i onto plate i and hides the unused
 * plates. addTo must run first, so the plates know the field's origin and size.
 */
#include "play/announcements.h"

#include <algorithm>

#include "match/geometry.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_look.h"
#include "play/team_colours.h"

namespace play {

namespace look = tk::look;
using platform::Pixel;
using platform::Rect;
using platform::Surface;

namespace {

constexpr platform::Font kWordFont{platform::FontFace::Hud, 20};
constexpr int kWordH = 30;

// Maps 1 to 2 and every other value to 1.
int otherSide(int player) { return player == 1 ? 2 : 1; }

}  // namespace

// A death is the other side's hit (a soldier killed by his own shot gives the other side
// the point too); a capture is shown at the capturer's home zone, where it happened.
void Announcer::hear(const match::Events& events, const match::MatchState& after) {
    for (const match::GameEvent& e : events) {
        if (e.kind == match::EventKind::Death) {
            const match::Soldier& s = after.player(e.player);
            add({otherSide(e.player), "zásah!", s.soldierX + match::kSoldierW / 2,
                 s.soldierY + match::kSoldierH / 2, 0});
        } else if (e.kind == match::EventKind::FlagCaptured) {
            const bool blue = e.player == 1;
            add({e.player, "vlajka!",
                 (blue ? match::kBlueZoneX : match::kYellowZoneX) + match::kZoneSize / 2,
                 (blue ? match::kBlueZoneY : match::kYellowZoneY) + match::kZoneSize / 2, 0});
        }
    }
}

void Announcer::add(Flash f) {
    // Dropping from the front keeps the vector oldest-first, so each plate keeps its flash until
    // that flash ages out.
    if (flashes_.size() >= kMostShown) flashes_.erase(flashes_.begin());
    flashes_.push_back(std::move(f));
}

void Announcer::tick() {
    for (Flash& f : flashes_) ++f.age;
    // A flash added at age 0 is removed on its sixtieth tick.
    std::erase_if(flashes_, [](const Flash& f) { return f.age >= kFlashFrames; });
}

// ---- FlashPlate --------------------------------------------------------------------------

void FlashPlate::show(const Flash& f, int fieldW, int fieldH) {
    const int step = f.age / 2;
    // Repaints only when the flash changes in more than its age, or its age enters a new two-frame
    // step: ages 4 and 5 both give step 2, so they paint once.
    if (f == flash_ || (step == step_ && f.word == flash_.word && f.x == flash_.x &&
                        f.y == flash_.y && f.player == flash_.player))
        return;
    // The spot low in the plate, the word above it; near the top edge the word goes below.
    const int wantX = f.x - kWidth / 2, wantY = f.y - kHeight + 30;
    // The max keeps the upper bound at least 0 when the field is narrower than the plate. For
    // example, a spot at x 10 gives wantX -65, clamped to 0, so spotX_ is 10 rather than 75.
    const int x = std::clamp(wantX, 0, std::max(0, fieldW - kWidth));
    const int y = std::clamp(wantY, 0, std::max(0, fieldH - kHeight));
    spotX_ = f.x - x;
    spotY_ = f.y - y;
    rect.x = originX_ + x;
    rect.y = originY_ + y;
    flash_ = f;
    step_ = step;
    changed();
}

void FlashPlate::paintOn(Surface& s) const {
    const Pixel colour = teamColours(flash_.player).word;
    const double t = double(flash_.age) / Announcer::kFlashFrames;  // 0..1
    // The ring opens quickly and fades as it goes; the word stays until the end.
    const double r = 10 + 26 * std::min(1.0, t * 2.5);
    // The ring reaches radius 36 at t 0.4 (age 24), and the fade reaches 0 at t 0.8 (age 48);
    // after that only the word is drawn.
    const double fade = std::max(0.0, 1.0 - t * 1.25);
    if (fade > 0) {
        look::ring(s, spotX_, spotY_, r + 2, 4, look::kShadow, 0.5 * fade);
        look::ring(s, spotX_, spotY_, r, 4, colour, fade);
    }
    // Unclamped, the spot lies 66 pixels down the plate, so the word sits above it at y 10. The
    // word moves below only when clamping put the spot less than 54 pixels from the top.
    const bool below = spotY_ < kWordH + 24;
    const int wordY = below ? spotY_ + 22 : spotY_ - 26 - kWordH;
    look::shadowText(s, kWordFont, flash_.word, Rect{0, std::max(0, wordY), s.width(), kWordH},
                     colour, platform::Align::Center);
}

// ---- AnnouncementLayer -------------------------------------------------------------------

void AnnouncementLayer::addTo(tk::Window& w, Rect field) {
    field_ = field;
    for (FlashPlate& p : plates_) {
        p.visible = false;
        p.setFieldOrigin(field.x, field.y);
        // Plates start hidden at the field's corner; show moves each one to its flash.
        w.add(p, Rect{field.x, field.y, FlashPlate::kWidth, FlashPlate::kHeight}, "zasah");
    }
}

void AnnouncementLayer::reset() {
    announcer_.reset();
    showPlates();
}

void AnnouncementLayer::frame() {
    // Aging before showing hides the plate of a flash that expires this frame.
    announcer_.tick();
    showPlates();
}

void AnnouncementLayer::showPlates() {
    const std::vector<Flash>& shown = announcer_.flashes();
    for (std::size_t i = 0; i < plates_.size(); ++i) {
        // With kMostShown plates, every flash has a plate.
        plates_[i].visible = i < shown.size();
        if (plates_[i].visible) plates_[i].show(shown[i], field_.w, field_.h);
    }
}

}  // namespace play
