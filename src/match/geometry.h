// The fixed sizes and places the rules know by heart: the catalogue's picture sizes, the
// home zones and flag homes, the start places, the speeds and the clouds' heights. The art is drawn to these
// sizes, so the rules need no picture to run.
#pragma once

namespace match {

constexpr int kSoldierW = 39, kSoldierH = 39;          // every soldier picture and mask
constexpr int kShotLong = 10, kShotShort = 5;           // strelabl 10 x 5, strelabln 5 x 10
constexpr int kFlagW = 36, kFlagH = 34;                 // vlajka, vlajka2, vlajkam
constexpr int kZoneSize = 53;                           // plochm, plochaz and their masks
constexpr int kBlueZoneX = 0, kBlueZoneY = 480;
constexpr int kYellowZoneX = 747, kYellowZoneY = 0;
constexpr int kBlueFlagHomeX = 8, kBlueFlagHomeY = 498;
constexpr int kYellowFlagHomeX = 757, kYellowFlagHomeY = 5;
constexpr int kGraveSize = 39;                          // hrob, hrobm
constexpr int kPickupSize = 25;                         // rizen
constexpr int kPickupObject = 16;                       // the pickup is drawn at this object
constexpr int kOverlayX = 225, kOverlayY = 425;         // zav on "oldfarm"
constexpr int kOverlayW = 149, kOverlayH = 52;
constexpr int kCloudW = 182, kCloudH = 106;             // mrak, inner size
constexpr int kCloudOuterW = 184;                       // mrak with its frame
constexpr int kCloudOpacity = 150;
constexpr int kShotSpeed = 25, kGuidedShotSpeed = 15;
constexpr int kSoldierSpeed = 3;                        // pixels per frame
constexpr int kCloudY[3] = {35, 210, 400};              // the clouds drift at fixed heights
constexpr float kCloudReturnX = 820;                    // past this a cloud is set back
constexpr int kBlueStartX = 15, kBlueStartY = 10;       // where a match starts
constexpr int kYellowStartX = 745, kYellowStartY = 480;

}  // namespace match
