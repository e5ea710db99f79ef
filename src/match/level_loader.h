// The level loader: a level file (profile-file layout, section [vlastnosti] and one
// section per object) and its background picture in the gfx folder.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "match/level.h"

namespace match {

struct LevelLoadResult {
    bool ok = false;
    std::string message;  // for a refused level: Czech, names the file and the reason
    std::string picturePath;  // for a loaded level: the background picture's file
    std::shared_ptr<const Level> level;  // for a loaded level
    explicit operator bool() const { return ok; }
};

// Loads the level file `soubor`: objects 0..pocet and the background, looked up in
// programFolder + "/gfx/". A level that cannot be played (pocet outside 0..65, a value
// that does not fit in 16 bits, a picture that is missing, unreadable or named outside
// the gfx folder) is refused with a message; the caller shows and logs it, and the match
// must then not start.
[[nodiscard]] LevelLoadResult nacti(const std::string& soubor, const std::string& programFolder);

// Gives the picture at a path, or nothing (and, when it can, the reason in *error).
using PictureLoader = std::function<std::optional<platform::Surface>(const std::string& path, std::string* error)>;

// The same rules on the level file's bytes held in memory: `soubor` names the file in
// messages (and the level, by its name without the extension), and the background
// "programFolder/gfx/<name>" comes from `loadPicture`. Without a loader the picture's name
// is still checked but no background is loaded (for checks of the file alone).
[[nodiscard]] LevelLoadResult nactiZTextu(std::string_view text, const std::string& soubor,
                                          const std::string& programFolder,
                                          const PictureLoader& loadPicture);

// A level's name: its file's name without the folder and the extension.
std::string levelName(const std::string& soubor);

}  // namespace match
