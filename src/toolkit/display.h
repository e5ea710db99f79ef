// The game's display routines. The desktop's own mode is never changed: the program runs
// in one full-screen window (or a window with --windowed), and rozliseni sets the logical
// size of what is drawn, scaled to fill the screen with its aspect ratio kept. Nothing is
// therefore left changed when the program ends, however it ends.
#pragma once
#include <cstdint>

namespace tk { class Window; }

namespace platform {

void rozliseni(std::int16_t width, std::int16_t height);
void navrch(tk::Window& window);    // above every other window, and drawn
void nenavrch(tk::Window& window);  // an ordinary window again
int screenWidth();                  // the desktop's size, as the menu saves it
int screenHeight();

struct WindowSize {
    int w, h;
};
// The size of the window (--windowed) that shows a logical picture on a desktop with
// roomW x roomH free: the largest whole zoom, which keeps the pixels square and sharp;
// on a desktop smaller than the picture, the picture scaled down with its aspect kept,
// so none of it lies off the screen.
WindowSize windowSizeFor(int logicalW, int logicalH, int roomW, int roomH);

}  // namespace platform
