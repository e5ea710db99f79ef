// Start-up of the real program on SDL.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/game_folders.h"
#include "platform/picture.h"
#include "toolkit/assets.h"
#include "platform/sdl/game_controllers.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/start_guard.h"
#include "platform/sound.h"
#include "platform/sound_sdl.h"
#include "toolkit/startup.h"
#include "toolkit/system_shortcuts.h"
#include "toolkit/toolkit.h"

namespace platform {

StartOptions parseStartOptions(int argc, char** argv) {
    StartOptions o;
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "--windowed") == 0) o.windowed = true;
    return o;
}

struct SdlSession::Impl {
    SystemShortcutsOff shortcutsOff;  // Shift may be a player's key
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlBackend> backend;
    std::string error;
    bool sdlUp = false;
};

// The developers' switch KELOVE_PRESENT=surface or texture picks the way frames go to the
// window instead of the automatic choice.
static PresentPath presentPathFromEnvironment() {
    const char* v = std::getenv("KELOVE_PRESENT");
    if (v && std::strcmp(v, "surface") == 0) return PresentPath::WindowSurface;
    if (v && std::strcmp(v, "texture") == 0) return PresentPath::Texture;
    return PresentPath::Automatic;
}

static void setIcon(SDL_Window* window) {
    Surface icon = embeddedPicture("icon.png");
    if (icon.empty()) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Pixel*>(icon.pixels().data()), icon.width(), icon.height(), 32,
        icon.width() * 4, SDL_PIXELFORMAT_RGB888);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

// A Windows program has no console to print to: the reason it cannot start is shown in
// a box of its own (which needs neither SDL_Init nor a window).
static void reportStartFailure(const std::string& error) {
#ifdef _WIN32
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kelové", error.c_str(), nullptr);
#else
    (void)error;
#endif
}

// SDL falls back on a driver that shows nothing (offscreen) when the display the
// environment names cannot be opened: the program would run on with no window and no word.
static std::string displayMissing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string d = driver ? driver : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return {};  // the developer chose the driver
    if (d != "offscreen" && d != "dummy" && d != "evdev") return {};
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string why = "no display to show the window on: ";
    if (x && *x) why += std::string("the X display '") + x + "' cannot be opened (is its server running?)";
    else if (wayland && *wayland) why += std::string("the Wayland display '") + wayland + "' cannot be opened";
    else why += "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return why;
}

SdlSession::SdlSession(int argc, char** argv) : impl_(std::make_unique<Impl>()) {
    installSdlServices();
    StartOptions opts = parseStartOptions(argc, argv);
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A click that gives the window the focus is a click too: without this, SDL drops a
    // press that comes within a few milliseconds of the focus, and a player clicking a
    // menu entry of a window just brought to the front sees nothing happen.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    installStartSignals();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        impl_->error = std::string("SDL could not start: ") + SDL_GetError();
        reportStartFailure(impl_->error);
        return;
    }
    impl_->sdlUp = true;
    impl_->error = displayMissing();
    if (!impl_->error.empty()) {
        reportStartFailure(impl_->error);
        return;
    }
    // Controllers are a bonus: without the subsystem the keyboard still plays. SDL reads
    // SDL_GAMECONTROLLERCONFIG itself; a gamecontrollerdb.txt beside the program adds more.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        GameControllers::loadMappings(tk::programFolder());
    else
        std::fprintf(stderr, "kelove: no game controllers: %s\n", SDL_GetError());
    tk::App& app = tk::app();
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (opts.windowed ? SDL_WINDOW_RESIZABLE
                                                             : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Rect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), app.logicalWidth(),
                   app.logicalHeight()};
    // Full screen, the window is made as large as the display from the start: without a
    // window manager to enlarge it (a bare X server, a kiosk) it would keep the logical
    // size while SDL draws for the whole screen.
    if (!opts.windowed) SDL_GetDisplayBounds(0, &place);
    {
        WindowWatch watch;  // says so when the window system keeps the window unshown
        impl_->window = SDL_CreateWindow("Kelové", place.x, place.y, place.w, place.h, flags);
    }
    if (!impl_->window) {
        impl_->error = std::string("The window could not be created: ") + SDL_GetError();
        reportStartFailure(impl_->error);
        return;
    }
    setIcon(impl_->window);
    impl_->backend = std::make_unique<SdlBackend>(impl_->window, opts.windowed, presentPathFromEnvironment());
    app.setBackend(impl_->backend.get());
    setSoundDevice(makeSdlSoundDevice());
    setSoundFolder(gameFolders().dataRoot);
    eventLoopTakesSignals();
}

SdlSession::~SdlSession() {
    tk::app().setBackend(nullptr);
    setSoundDevice(makeSilentDevice());  // the mixer closes before SDL does
    impl_->backend.reset();
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->sdlUp) SDL_Quit();
}

bool SdlSession::ok() const { return impl_->backend != nullptr; }

std::string SdlSession::error() const { return impl_->error; }

}  // namespace platform
