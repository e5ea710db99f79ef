// Writing a whole file so that a crash or a full disk never leaves half of it: a temporary
// file beside the target (a fresh name, never one that is there already), flushed to the
// disk, given the permissions the old file had, then renamed over it. Profile files,
// replays and the desync dumps are all written this way.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// `write` puts the new contents into the temporary file and says whether it could; the
// target is replaced only when it could and the file reached the disk. On failure the
// target is as it was, no temporary file is left, and `error` says what failed.
bool writeFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                         std::string& error);

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace platform
