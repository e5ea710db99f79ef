/*
 * Sets a match up from a recording's description and accepts it only if each check passes. The
 * level name must be a plain file name, the level file must exist and hash as recorded, the level
 * must load, and the picture the load reports must hash as recorded. Otherwise it returns Unusable
 * with a reason.
 */
#include "replay/replay_setup.h"

#include "platform/file_names.h"

namespace replay {
namespace {

// Unusable verdicts carry only the reason; the result stays empty.
Verdict unusable(std::string reason) { return {Verdict::Kind::Unusable, std::move(reason), {}}; }

}  // namespace

Verdict setUpFor(const match::MatchDescription& d, const std::string& programFolder,
                 match::Match& m) {
    if (!platform::plainFileName(d.levelFile)) return unusable("the level name is not a plain file name");
    const std::string levelPath = platform::levelPath(programFolder, d.levelFile);
    auto levelHash = hashFile(levelPath);
    // An empty hash result, meaning the file could not be read, is reported as a missing level.
    if (!levelHash) return unusable("the level " + d.levelFile + " is missing");
    if (*levelHash != d.levelHash)
        return unusable("the level " + d.levelFile + " has changed since the recording");
    match::LevelLoadResult level = m.setUp(levelPath, programFolder, d.options, d.seed);
    if (!level.ok) return unusable("the level cannot be loaded: " + level.message);
    // The picture's path is only known from the loaded level, so this check comes after setUp has
    // already changed the match.
    auto pictureHash = hashFile(level.picturePath);
    if (!pictureHash || *pictureHash != d.pictureHash)
        return unusable("the level picture " + d.pictureFile + " has changed since the recording");
    return {Verdict::Kind::Agrees, {}, {}};
}

}  // namespace replay
