// The SDL backend: presenting the picture letterboxed, the window modes, input.
#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/sdl/start_guard.h"

namespace platform {

SdlBackend::SdlBackend(SDL_Window* window, bool windowed, PresentPath path)
    : window_(window), windowed_(windowed) {
    chooseRenderer(path);
    fitWindow(true);
    virtualPads_ = VirtualPads::fromEnvironment();
}

SdlBackend::~SdlBackend() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

// ---- the window and the picture ----------------------------------------------------------

void SdlBackend::setLogicalSize(int w, int h) {
    if (w <= 0 || h <= 0 || (w == logicalW_ && h == logicalH_ && haveFrame_)) return;
    logicalW_ = w, logicalH_ = h;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    haveFrame_ = false;
    fitWindow(false);
}

// With --windowed every screen is shown in one window, sized for the menus' picture (the
// largest the game shows) at the largest whole zoom the desktop has room for, and in its
// middle: the match's smaller picture is scaled into the same window, as full screen
// scales it, rather than given a smaller window of its own where the menus' one began.
void SdlBackend::fitWindow(bool centre) {
    if (!windowed_) return;
    SDL_Rect usable{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_SetWindowSize(window_, kWindowedW, kWindowedH);
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;  // the window manager's frame, if any
    SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
    // Room for the frame even before the window manager has told its size.
    int roomW = usable.w - left - right, roomH = usable.h - std::max(top + bottom, 40);
    auto [w, h] = windowSizeFor(kWindowedW, kWindowedH, roomW, roomH);
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window_, &cw, &ch);
    if (cw == w && ch == h && !centre) return;
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowPosition(window_, int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                          int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
}

void SdlBackend::toggleFullscreen() {
    windowed_ = !windowed_;
    if (!windowed_) {
        // Without a window manager nobody makes the window as large as the screen: it is
        // made so before it goes full screen, as it is when it starts full screen.
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
    }
    SDL_SetWindowFullscreen(window_, windowed_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    fitWindow(true);
    redraw();
}

void SdlBackend::outputSize(int& w, int& h) const {
    w = logicalW_, h = logicalH_;
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else if (SDL_Surface* s = SDL_GetWindowSurface(window_)) {
        // The surface's own size: the window system may not have given the window the
        // size SDL asked for (full screen without a window manager).
        w = s->w, h = s->h;
    }
}

SDL_Rect SdlBackend::destination() const {
    int ww = logicalW_, wh = logicalH_;
    outputSize(ww, wh);
    // Scaled to fill the window with the aspect ratio kept; black bars on the other axis.
    SDL_Rect dst{0, 0, ww, wh};
    if ((long long)ww * logicalH_ > (long long)wh * logicalW_) {
        dst.w = int((long long)wh * logicalW_ / logicalH_);
        dst.x = (ww - dst.w) / 2;
    } else {
        dst.h = int((long long)ww * logicalH_ / logicalW_);
        dst.y = (wh - dst.h) / 2;
    }
    return dst;
}

void SdlBackend::toLogical(int wx, int wy, int& lx, int& ly) const {
    SDL_Rect dst = destination();
    // Window coordinates are in points, the renderer's in pixels; they differ on high-DPI.
    int pw = dst.w, ph = dst.h, ww = 0, wh = 0, rw = 0, rh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    outputSize(rw, rh);
    if (ww > 0 && rw > 0) wx = int((long long)wx * rw / ww), wy = int((long long)wy * rh / wh);
    lx = pw > 0 ? int((long long)(wx - dst.x) * logicalW_ / pw) : 0;
    ly = ph > 0 ? int((long long)(wy - dst.y) * logicalH_ / ph) : 0;
    if (wx < dst.x) lx = -1;  // left of the picture is off it, not at column 0
    if (wy < dst.y) ly = -1;
}

void SdlBackend::present(const tk::Surface& frame) {
    if (frame.empty()) return;
    if (renderer_) sendToTexture(frame, nullptr);
    else sendToSurface(frame, nullptr);
}

void SdlBackend::presentChanged(const tk::Surface& frame, const std::vector<tk::Rect>& changed) {
    if (frame.empty()) return;
    if (renderer_) sendToTexture(frame, &changed);
    else sendToSurface(frame, &changed);
}

bool SdlBackend::shows(const tk::Surface& frame, std::string& where) {
    return renderer_ ? showsOnRenderer(frame, where) : showsOnSurface(frame, where);
}

void SdlBackend::redraw() {
    if (!renderer_) {
        // The surface may be new (a new size): the last frame goes in whole.
        if (haveFrame_) sendToSurface(shown_, nullptr);
        else if (SDL_Surface* out = SDL_GetWindowSurface(window_)) {
            SDL_FillRect(out, nullptr, 0);
            SDL_UpdateWindowSurface(window_);
        }
        return;
    }
    SDL_Rect dst = destination();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    bool picture = texture_ && haveFrame_;
    // Black bars only where the picture leaves the window uncovered.
    if (!picture || dst.x > 0 || dst.y > 0 || dst.w < ow || dst.h < oh) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (picture) {
        setScaleMode(texture_, dst);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
}

// Enlarged, the pixels stay sharp; made smaller, nearest neighbour would drop whole
// columns and rows (strokes of the text with them), so the graphics card filters.
void SdlBackend::setScaleMode(SDL_Texture* texture, const SDL_Rect& dst) const {
    const bool smaller = dst.w < logicalW_ || dst.h < logicalH_;
    SDL_SetTextureScaleMode(texture, smaller ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void SdlBackend::setCaption(const std::string& caption) { SDL_SetWindowTitle(window_, caption.c_str()); }

void SdlBackend::setTopmost(bool on) { SDL_SetWindowAlwaysOnTop(window_, on ? SDL_TRUE : SDL_FALSE); }

void SdlBackend::showCursor(bool on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }

int SdlBackend::desktopWidth() {
    SDL_DisplayMode m{};
    return SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &m) == 0 ? m.w : 1024;
}

int SdlBackend::desktopHeight() {
    SDL_DisplayMode m{};
    return SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &m) == 0 ? m.h : 768;
}

// ---- input -------------------------------------------------------------------------------

bool SdlBackend::pollEvent(tk::InputEvent& e) {
    // SIGTERM or SIGINT: the program ends as by closing its window.
    if (takeQuitSignal()) {
        e = tk::InputEvent{};
        e.kind = tk::InputEvent::Kind::Quit;
        return true;
    }
    SDL_Event ev;
    while (true) {
        while (SDL_PollEvent(&ev))
            if (translate(ev, e)) return true;
        // The stand-in controllers act only once what they did before has been read.
        if (!virtualPads_ || !virtualPads_->poll()) return false;
    }
}

void SdlBackend::waitEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, std::max(timeoutMs, 0)); }

bool SdlBackend::translate(const SDL_Event& ev, tk::InputEvent& out) {
    using K = tk::InputEvent::Kind;
    out = tk::InputEvent{};
    switch (ev.type) {
    case SDL_QUIT: out.kind = K::Quit; return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keysym& ks = ev.key.keysym;
        bool enter = ks.sym == SDLK_RETURN || ks.sym == SDLK_KP_ENTER;
        if (ev.type == SDL_KEYDOWN && enter && (ks.mod & KMOD_ALT) && fullscreenToggle_) {
            if (!ev.key.repeat) toggleFullscreen();
            swallowReturnUp_ = true;
            return false;
        }
        if (ev.type == SDL_KEYUP && enter && swallowReturnUp_) {
            swallowReturnUp_ = false;
            return false;
        }
        out.kind = ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
        out.key.keyCode = virtualKeyOf(ks);
        out.key.shift = (ks.mod & KMOD_SHIFT) != 0;
        out.key.ctrl = (ks.mod & KMOD_CTRL) != 0;
        out.key.alt = (ks.mod & KMOD_ALT) != 0;
        out.key.repeat = ev.key.repeat != 0;
        out.key.scancode = ks.scancode < SDL_NUM_SCANCODES ? int(ks.scancode) : 0;
        // A key the screens have no code for can still be bound to an action.
        return out.key.keyCode != 0 || out.key.scancode != 0;
    }
    case SDL_TEXTINPUT: out.kind = K::Text; out.text = ev.text.text; return true;
    case SDL_MOUSEMOTION:
        out.kind = K::MouseMove;
        toLogical(ev.motion.x, ev.motion.y, out.x, out.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button != SDL_BUTTON_LEFT) return false;
        out.kind = ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
        toLogical(ev.button.x, ev.button.y, out.x, out.y);
        return true;
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = K::FocusLost; return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: redraw(); return false;
        default: return false;
        }
    default: return controllers_.translate(ev, out);
    }
}

std::string SdlBackend::keyName(int scancode) {
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return {};
    SDL_Keycode key = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
    const char* name = key != SDLK_UNKNOWN ? SDL_GetKeyName(key) : "";
    if (!name || !*name) name = SDL_GetScancodeName(SDL_Scancode(scancode));
    return name ? name : "";
}

bool SdlBackend::rumble(int device, double strength, int ms) {
    return controllers_.rumble(device, strength, ms);
}

}  // namespace platform
