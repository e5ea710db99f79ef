#include "replay/replay_setup.h"

#include "platform/file_names.h"

namespace replay {
namespace {

Verdict unusable(std::string reason) { return {Verdict::Kind::Unusable, std::move(reason), {}}; }

}  // namespace

Verdict setUpFor(const Header& h, const std::string& programFolder, match::Match& m) {
    if (!platform::plainFileName(h.levelFile)) return unusable("the level name is not a plain file name");
    const std::string levelPath = platform::levelPath(programFolder, h.levelFile);
    auto levelHash = hashFile(levelPath);
    if (!levelHash) return unusable("the level " + h.levelFile + " is missing");
    if (*levelHash != h.levelHash)
        return unusable("the level " + h.levelFile + " has changed since the recording");
    match::LevelLoadResult level = m.setUp(levelPath, programFolder, h.options, h.seed);
    if (!level.ok) return unusable("the level cannot be loaded: " + level.message);
    auto pictureHash = hashFile(level.picturePath);
    if (!pictureHash || *pictureHash != h.pictureHash)
        return unusable("the level picture " + h.pictureFile + " has changed since the recording");
    return {Verdict::Kind::Agrees, {}, {}};
}

}  // namespace replay
