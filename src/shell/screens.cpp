/*
 * One Screens table for the whole program, made on first call.
 */
#include "shell/screens.h"

namespace shell {

Screens& screens() {
    static Screens s;
    return s;
}

}  // namespace shell
