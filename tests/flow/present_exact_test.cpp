// What the window shows after a frame sent by its changed parts must be what a whole redraw
// shows: whole matches on the real levels through the real game screen and SDL backend
// (SDL's dummy video driver), random keys pressed and released through SDL's event queue,
// and the developers' check comparing the window with a whole redraw after every frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <random>

#include "play/game_screen.h"
#include "platform/clock.h"
#include "platform/sdl/sdl_backend.h"

namespace {

struct Case {
    platform::PresentPath path;
    const char* level;
    bool ctf;
    unsigned seed;
};

// Presses and releases random keys of both players, a few each frame.
class RandomKeys : public tk::Window {
public:
    explicit RandomKeys(unsigned seed) : tk::Window("keys", 1, 1), rng_(seed) {
        timer_.onTimer = [this] { stir(); };
        add(timer_, 1, true, "keys");
        load();
    }

private:
    void stir() {
        static const SDL_Keycode keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_DELETE,
                                           SDLK_a,    SDLK_d,     SDLK_w,  SDLK_s,    SDLK_TAB};
        for (int n = int(rng_() % 3); n > 0; --n) {
            SDL_Event ev{};
            const SDL_Keycode k = keys[rng_() % std::size(keys)];
            ev.type = rng_() % 2 ? SDL_KEYDOWN : SDL_KEYUP;
            ev.key.keysym.sym = k;
            ev.key.keysym.scancode = SDL_GetScancodeFromKey(k);
            SDL_PushEvent(&ev);
        }
    }
    std::mt19937 rng_;
    tk::Timer timer_;
};

class PresentExact : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("t", 0, 0, 640, 480, SDL_WINDOW_FULLSCREEN_DESKTOP);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        platform::setClock(&clock_);
    }
    void TearDown() override {
        tk::app().checkPresents({});
        tk::app().setBackend(nullptr);
        platform::setClock(nullptr);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window_ = nullptr;
    platform::TestClock clock_;
};

TEST_P(PresentExact, EveryFrameOfARandomMatchIsTheWholeRedraw) {
    const Case c = GetParam();
    platform::SdlBackend backend(window_, false, c.path);
    ASSERT_EQ(backend.usesWindowSurface(), c.path == platform::PresentPath::WindowSurface);
    tk::app().setBackend(&backend);
    std::vector<std::string> differences;
    tk::app().checkPresents([&](const std::string& what) { differences.push_back(what); });
    {
        play::GameScreen game;
        game.programFolder = KELOVE_SOURCE_DIR;
        play::MatchSetup setup;
        setup.levelPath = std::string(KELOVE_SOURCE_DIR) + "/data/" + c.level + ".kel";
        setup.options.ctf = c.ctf;
        setup.options.timeLimit = 4;
        setup.seed = c.seed;
        RandomKeys keys(c.seed);
        const std::uint64_t before = tk::app().presentsChecked();
        ASSERT_TRUE(game.restart(setup));
        // The event loop runs the match, its countdown and ending with their plates over
        // the field; it ends within its limit and a little.
        for (int pass = 0; game.loaded() && pass < 100000; ++pass) {
            tk::app().doEvents();
            const int wait = tk::app().msUntilNextTimer();
            tk::app().waitForNextPass(wait < 0 ? 100 : wait);
        }
        ASSERT_FALSE(game.running());
        // Five seconds of frames, each compared, and the HUD's seconds among them.
        EXPECT_GT(tk::app().presentsChecked() - before, 200u);
    }
    EXPECT_TRUE(differences.empty()) << differences.size() << " frames differ, first: " << differences.front();
}

INSTANTIATE_TEST_SUITE_P(
    Matches, PresentExact,
    ::testing::Values(Case{platform::PresentPath::WindowSurface, "oldfarm", true, 11},
                      Case{platform::PresentPath::WindowSurface, "icybridge", false, 12},
                      Case{platform::PresentPath::Texture, "icybridge", true, 13}));

}  // namespace
