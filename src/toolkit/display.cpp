// The display routines on top of the toolkit: the logical size of the picture and the
// stacking order. The desktop's own mode is never touched.
#include "toolkit/display.h"

#include <algorithm>

#include "toolkit/toolkit.h"

namespace platform {

void rozliseni(std::int16_t width, std::int16_t height) {
    // A size that cannot be shown is ignored and the one in force stays, as a display that
    // refuses a mode would leave it.
    tk::app().setLogicalSize(width, height);
}

void navrch(tk::Window& window) { tk::app().makeTopmost(window); }

void nenavrch(tk::Window& window) { tk::app().makeNotTopmost(window); }

int screenWidth() { return tk::app().backend().desktopWidth(); }

int screenHeight() { return tk::app().backend().desktopHeight(); }

WindowSize windowSizeFor(int logicalW, int logicalH, int roomW, int roomH) {
    if (logicalW <= 0 || logicalH <= 0 || roomW <= 0 || roomH <= 0) return {logicalW, logicalH};
    int zoom = std::min(roomW / logicalW, roomH / logicalH);
    if (zoom >= 1) return {logicalW * zoom, logicalH * zoom};
    if ((long long)roomW * logicalH < (long long)roomH * logicalW)
        return {roomW, int((long long)roomW * logicalH / logicalW)};
    return {int((long long)roomH * logicalW / logicalH), roomH};
}

}  // namespace platform
