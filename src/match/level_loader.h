// The level loader: a level file (profile-file layout, section [vlastnosti] and one
// section per object) and its background picture in the gfx folder.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// Gives the picture at a path, or nothing (and, when it can, the reason in *error).
using PictureLoader = std::function<std::optional<Surface>(const std::string& path, std::string* error)>;

// The same rules on the level file's bytes held in memory: `soubor` only names the file in
// messages, and the background "programFolder/gfx/<name>" comes from `loadPicture`.
// nacti reads the file and calls this with the picture loader of the platform. Without a
// loader the picture's name is still checked but no background is loaded or changed
// (for checks of the file alone).
[[nodiscard]] LevelLoadResult nactiZTextu(MatchState& state, std::string_view text,
                                          const std::string& soubor, const std::string& programFolder,
                                          const PictureLoader& loadPicture);

}  // namespace match
