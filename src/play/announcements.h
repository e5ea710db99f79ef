// Kills and captures shown where they happen, for a moment: a ring that opens and fades
// at the spot and a word above it, both in the colour of the side that scored. The
// score on the HUD changes only with the next second; this is what the players see at
// once. Plain state (Announcer) apart from its painting (FlashPlate, AnnouncementLayer).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "match/game_event.h"
#include "match/match_state.h"
#include "play/replay_overlay.h"

namespace tk {
class Window;
}

namespace play {

struct Flash {
    int player = 1;  // the side that scored: its colour
    std::string word;
    int x = 0, y = 0;  // the spot, in play-field coordinates
    int age = 0;       // frames since it happened
    bool operator==(const Flash&) const = default;
};

class Announcer {
public:
    static constexpr int kFlashFrames = 60;     // 1.2 s
    static constexpr std::size_t kMostShown = 3;  // the oldest goes when a fourth comes

    void reset() { flashes_.clear(); }
    // The kills and captures of a frame just advanced, placed by the state it left.
    void hear(const match::Events& events, const match::MatchState& after);
    // One frame older; those over their time are gone.
    void tick();
    const std::vector<Flash>& flashes() const { return flashes_; }

private:
    void add(Flash f);
    std::vector<Flash> flashes_;
};

// One flash painted on a small plate of its own, laid over the field at its spot.
class FlashPlate : public OverlayPlate {
public:
    static constexpr int kWidth = 150, kHeight = 96;
    // Shows `f`; moves the plate so the spot lies inside it and the plate inside the field.
    void show(const Flash& f, int fieldW, int fieldH);
    // Where the field's (0, 0) lies in the window.
    void setFieldOrigin(int x, int y) { originX_ = x, originY_ = y; }

protected:
    void paintOn(platform::Surface& s) const override;

private:
    Flash flash_;
    int spotX_ = 0, spotY_ = 0;  // in the plate
    int step_ = -1;              // the age as last painted, in steps of two frames
    int originX_ = 0, originY_ = 0;
};

// The flashes of a match on the game window: the announcer and a plate per flash shown.
class AnnouncementLayer {
public:
    // Adds the plates to the window over `field` (the play surface's inner rectangle).
    void addTo(tk::Window& w, platform::Rect field);
    void reset();
    void hear(const match::Events& events, const match::MatchState& after) { announcer_.hear(events, after); }
    // One frame: the flashes age and the plates follow them.
    void frame();
    const Announcer& announcer() const { return announcer_; }

private:
    void showPlates();
    Announcer announcer_;
    std::array<FlashPlate, Announcer::kMostShown> plates_;
    platform::Rect field_{};
};

}  // namespace play
