// The selection screen's mode options and guided-shot check box, drawn in the painted
// screens' look (a light ring on a dark disc, yellow when chosen) and large enough to read
// which mode is chosen from across the room. They behave as the toolkit's controls do.
#pragma once
#include "platform/surface.h"
#include "toolkit/toolkit.h"

namespace shell {

// The round mark's size and the check box's, in pixels; the painted names start just
// right of the controls' click areas.
inline constexpr int kModeMarkDiameter = 16;
inline constexpr int kCheckSize = 15;

class ModeOption : public tk::OptionButton {
public:
    void paint(platform::Surface& dst, bool focused) override;
    // The round mark's square, window coordinates.
    platform::Rect mark() const;
};

class GuidedCheck : public tk::CheckBox {
public:
    void paint(platform::Surface& dst, bool focused) override;
    platform::Rect box() const;  // window coordinates
};

}  // namespace shell
