// The toolkit's backend on SDL2: one OS window, the picture uploaded to one streaming
// texture and presented scaled with its aspect ratio kept, SDL input translated to the
// game's key codes and logical coordinates. Message boxes and dialogs are drawn by the
// toolkit inside the window.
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

class SdlBackend : public tk::Backend {
public:
    // The backend draws into `window` (it does not own it). With `windowed` the window is
    // kept at the logical size, zoomed by a whole factor when the desktop has room.
    SdlBackend(SDL_Window* window, bool windowed);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool pollEvent(tk::InputEvent& e) override;
    void waitEvent(int timeoutMs) override;
    void setLogicalSize(int w, int h) override;
    void present(const tk::Surface& frame) override;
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

private:
    bool translate(const SDL_Event& ev, tk::InputEvent& out);
    void toLogical(int wx, int wy, int& lx, int& ly) const;
    SDL_Rect destination() const;  // where the picture lies in the window, letterboxed
    void fitWindow();              // windowed: the window's size for the logical size
    void redraw();                 // the last picture again (window exposed or resized)

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::string rendererName_;
    bool softwareRenderer_ = false;
    int textureW_ = 0, textureH_ = 0;
    std::vector<int> columns_;  // the source column of each texture column when stretching
    int logicalW_ = 1024, logicalH_ = 768;
    bool windowed_;
    bool swallowReturnUp_ = false;  // the release of Alt+Enter's Return
    bool fullscreenToggle_ = true;  // Alt+Enter switches the window mode
    GameControllers controllers_;
    std::unique_ptr<VirtualPads> virtualPads_;  // the developers' stand-in controllers
    bool haveFrame_ = false;
};

}  // namespace platform
