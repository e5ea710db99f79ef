// The toolkit's backend on SDL2: one OS window showing the picture scaled with its aspect
// ratio kept, SDL input translated to the game's key codes and logical coordinates. Only
// the parts of a frame that changed are sent: into the window surface, stretched on the
// way, where the drawing is done by the processor anyway; into the changed rectangles of a
// streaming texture where a graphics card draws. Message boxes and dialogs are drawn by
// the toolkit inside the window.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/game_controllers.h"
#include "platform/sdl/virtual_pads.h"
#include "platform/toolkit.h"

namespace platform {

// Windows virtual-key code of an SDL key, or 0 for a key the game has no code for.
int virtualKeyOf(const SDL_Keysym& key);

// How frames reach the window. Automatic: a texture where a graphics card draws it, else
// the window surface (SDL's software renderer, or OpenGL drawn by the processor).
enum class PresentPath { Automatic, WindowSurface, Texture };

// Which source pixels make each output pixel of a scaled row or column, and how much of
// it each makes (in 256ths): one whole pixel where the picture is enlarged, the area they
// cover where it is made smaller.
struct ScaleTaps {
    std::vector<int> start;            // the first source pixel of each output pixel
    std::vector<int> first;            // where each output pixel's weights start, and the end
    std::vector<std::uint16_t> weight;
    void build(int in, int out);
};

class SdlBackend : public tk::Backend {
public:
    // The backend draws into `window` (it does not own it). With `windowed` the window is
    // sized for the menus' 1024 x 768, zoomed by a whole factor when the desktop has room,
    // and every screen is scaled into it.
    SdlBackend(SDL_Window* window, bool windowed, PresentPath path = PresentPath::Automatic);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool pollEvent(tk::InputEvent& e) override;
    void waitEvent(int timeoutMs) override;
    void setLogicalSize(int w, int h) override;
    void present(const tk::Surface& frame) override;
    void presentChanged(const tk::Surface& frame, const std::vector<tk::Rect>& changed) override;
    bool shows(const tk::Surface& frame, std::string& where) override;
    void setCaption(const std::string& caption) override;
    void setTopmost(bool on) override;
    void showCursor(bool on) override;
    int desktopWidth() override;
    int desktopHeight() override;
    std::string keyName(int scancode) override;
    bool rumble(int device, double strength, int ms) override;
    void setFullscreenToggle(bool on) override { fullscreenToggle_ = on; }

    void toggleFullscreen();  // Alt+Enter
    bool fullscreen() const { return !windowed_; }
    const char* rendererName() const { return rendererName_.c_str(); }
    bool usesWindowSurface() const { return !renderer_; }

private:
    bool translate(const SDL_Event& ev, tk::InputEvent& out);
    void toLogical(int wx, int wy, int& lx, int& ly) const;
    SDL_Rect destination() const;  // where the picture lies in the window, letterboxed
    void outputSize(int& w, int& h) const;  // the window's size in pixels
    void fitWindow(bool centre);   // windowed: the one window's size, in the middle if asked
    static constexpr int kWindowedW = 1024, kWindowedH = 768;  // the menus' picture
    void redraw();                 // the last picture again (window exposed or resized)
    void chooseRenderer(PresentPath path);
    void setScaleMode(SDL_Texture* texture, const SDL_Rect& dst) const;
    // The window-surface path: the frame's changed parts stretched into the window.
    void sendToSurface(const tk::Surface& frame, const std::vector<tk::Rect>* changed);
    bool layOut(SDL_Surface* out);  // the stretch tables for this output; true when new
    // Output pixels [ox0, ox1) of output row oy of the picture scaled down, averaged.
    void averagedRow(const tk::Surface& frame, int oy, int ox0, int ox1, Pixel* d) const;
    // The texture path: the changed parts uploaded, the whole texture drawn.
    void sendToTexture(const tk::Surface& frame, const std::vector<tk::Rect>* changed);
    bool showsOnSurface(const tk::Surface& frame, std::string& where);
    bool showsOnRenderer(const tk::Surface& frame, std::string& where);

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;  // none: the window surface
    SDL_Texture* texture_ = nullptr;
    std::string rendererName_;
    int textureW_ = 0, textureH_ = 0;
    // Window surface: the stretch's source column of each output column and source row of
    // each output row, and the first output column and row of each source one.
    std::vector<int> columns_, rows_, firstColumn_, firstRow_;
    bool averaging_ = false;             // scaled down: averaged, by these taps
    ScaleTaps columnTaps_, rowTaps_;
    SDL_Rect laidOut_{};                 // the destination the tables are for
    SDL_Surface* laidOutSurface_ = nullptr;
    int laidOutW_ = 0, laidOutH_ = 0;    // the logical size they are for
    tk::Surface shown_;                  // the frame the window surface shows
    int logicalW_ = 1024, logicalH_ = 768;
    bool windowed_;
    bool swallowReturnUp_ = false;  // the release of Alt+Enter's Return
    bool fullscreenToggle_ = true;  // Alt+Enter switches the window mode
    GameControllers controllers_;
    std::unique_ptr<VirtualPads> virtualPads_;  // the developers' stand-in controllers
    bool haveFrame_ = false;
};

}  // namespace platform
