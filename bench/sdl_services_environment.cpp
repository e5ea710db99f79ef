// The benchmarks decode the real art and draw real text: SDL's services.
#include "platform/sdl/sdl_services.h"

namespace {
const bool installed = (platform::installSdlServices(), true);
}
