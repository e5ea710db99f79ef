// Writing a whole file so that a crash or a full disk never leaves half of it: a temporary
// file beside the target, flushed to the disk, then renamed over it.
#pragma once
#include <string>
#include <string_view>

namespace platform {

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace platform
