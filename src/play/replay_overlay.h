// What a watched replay shows over the match: the mark ("ZÁZNAM", the recording's date,
// paused or the speed) in the field's top left corner, and its keys at the field's foot.
// Both are painted in the screens' look on a translucent plate and laid over the play
// field as controls of the game window, so the field under them is drawn as always and
// they are blended again over whatever part of it changed.
#pragma once
#include <cstdint>
#include <string>

#include "platform/surface.h"
#include "toolkit/toolkit.h"

namespace play {

// A painting laid over the window's other controls: painted once over black and once over
// white, which gives each pixel its own colour and coverage, and blended from those over
// what lies beneath, the whole or any part alike.
class OverlayPlate : public tk::Control {
public:
    OverlayPlate() { enabled = false; }  // lets the mouse through
    void paint(platform::Surface& dst, bool focused) override;
    bool paintPart(platform::Surface& dst, const platform::Rect& clip, bool focused) override;
    bool lookChanged() const override { return painted_ != generation_; }

protected:
    // The picture, in the control's own coordinates, on `s` of the control's size.
    virtual void paintOn(platform::Surface& s) const = 0;
    void changed() { ++generation_; }

private:
    void blend(platform::Surface& dst, const platform::Rect& part);
    platform::Surface overBlack_, overWhite_;
    std::uint64_t generation_ = 1, built_ = 0, painted_ = 0;
};

class ReplayMark : public OverlayPlate {
public:
    static constexpr int kWidth = 230, kHeight = 50;
    // The sign's middle, in the control's coordinates: a fixed point the tests look at.
    static constexpr int kSignX = 25, kSignY = 25;

    void show(const std::string& date, bool paused, int speed);

protected:
    void paintOn(platform::Surface& s) const override;

private:
    std::string date_;
    bool paused_ = false;
    int speed_ = 1;
};

class ReplayKeys : public OverlayPlate {
public:
    static constexpr int kWidth = 496, kHeight = 26;

protected:
    void paintOn(platform::Surface& s) const override;
};

}  // namespace play
