// The level loader: a level file (profile-file layout, section [vlastnosti] and one
// section per object) and its background picture in the gfx folder.
#pragma once
#include <string>

#include "match/match_state.h"

namespace match {

struct LevelLoadResult {
    bool ok = false;
    std::string message;  // for a refused level: Czech, names the file and the reason
    std::string picturePath;  // for a loaded level: the background picture's file
    explicit operator bool() const { return ok; }
};

// Loads the level file `soubor` into objects 0..pocet, objectCount and the background;
// pictures are looked up in programFolder + "/gfx/". Entries above pocet keep what they
// held. A level that cannot be played (pocet outside 0..65, a value that does not fit in
// 16 bits, a picture that is missing, unreadable or named outside the gfx folder) is
// refused and leaves the state exactly as it was; the caller shows and logs the message,
// and the match must then not start.
[[nodiscard]] LevelLoadResult nacti(MatchState& state, const std::string& soubor,
                                    const std::string& programFolder);

}  // namespace match
