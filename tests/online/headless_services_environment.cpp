// The engine tests run on the core alone: the headless services stand in for SDL.
#include "platform/headless/headless_services.h"

namespace {
const bool installed = (headless::installHeadlessServices(), true);
}
