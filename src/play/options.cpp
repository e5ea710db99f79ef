/*
 * Forwards each option query to the source set last, or to a default Fixed whenever none or a null
 * pointer was given.
 */
#include "play/options.h"

namespace options {
namespace {
Fixed defaults;
Source* current = &defaults;
}  // namespace

void setSource(Source* source) { current = source ? source : &defaults; }

bool sniperMode() { return current->sniperMode(); }
bool ctfMode() { return current->ctfMode(); }
bool guidedShots() { return current->guidedShots(); }
std::string levelName() { return current->levelName(); }
bool clouds() { return current->clouds(); }

}  // namespace options
