// The SDL backend's present under SDL's dummy video driver, by the window surface and by a
// texture on SDL's software renderer: the frame the window shows, letterboxed and
// stretched, must be the one SDL's own nearest-neighbour stretch gives, bars black; a
// frame sent by its changed parts must show as the whole frame, and a part left out shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace {

using platform::PresentPath;

struct Case {
    int w, h;  // logical size
    PresentPath path = PresentPath::WindowSurface;
};

// The window's pixels: the window surface's, or what the renderer drew.
std::vector<Uint32> windowPixels(SDL_Window* window, const platform::SdlBackend& backend, int& ow, int& oh) {
    std::vector<Uint32> shown;
    if (backend.usesWindowSurface()) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        ow = s->w, oh = s->h;
        for (int y = 0; y < oh; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            shown.insert(shown.end(), row, row + ow);
        }
        return shown;
    }
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    shown.resize(std::size_t(ow) * std::size_t(oh));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), ow * 4);
    return shown;
}

class SdlBackendPresent : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("t", 0, 0, 640, 480, SDL_WINDOW_FULLSCREEN_DESKTOP);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window_ = nullptr;
};

// Every pixel different from its neighbours, so a column or row off by one shows.
tk::Surface fixture(int w, int h) {
    tk::Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.set(x, y, platform::rgb(x * 37 % 256, y * 53 % 256, (x + y) % 256));
    return s;
}

TEST_P(SdlBackendPresent, ShowsWhatSdlsOwnStretchShows) {
    const Case c = GetParam();
    platform::SdlBackend backend(window_, false, c.path);
    backend.setLogicalSize(c.w, c.h);
    tk::Surface frame = fixture(c.w, c.h);
    backend.present(tk::Surface(c.w, c.h, platform::rgb(1, 2, 3)));
    // Sent in two parts: together they are the whole frame.
    backend.presentChanged(frame, {{0, 0, c.w, c.h / 2}, {0, c.h / 2, c.w, c.h - c.h / 2}});
    int ow = 0, oh = 0;
    std::vector<Uint32> shown = windowPixels(window_, backend, ow, oh);

    // What SDL itself draws: the frame stretched into the letterbox rectangle on black.
    SDL_Rect dst{0, 0, ow, oh};
    if ((long long)ow * c.h > (long long)oh * c.w) {
        dst.w = int((long long)oh * c.w / c.h);
        dst.x = (ow - dst.w) / 2;
    } else {
        dst.h = int((long long)ow * c.h / c.w);
        dst.y = (oh - dst.h) / 2;
    }
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(src && want);
    for (int y = 0; y < c.h; ++y)
        SDL_memcpy(static_cast<Uint8*>(src->pixels) + y * src->pitch, frame.row(y), std::size_t(c.w) * 4);
    SDL_FillRect(want, nullptr, 0);
    ASSERT_EQ(SDL_SoftStretch(src, nullptr, want, &dst), 0) << SDL_GetError();
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            Uint32 w = static_cast<Uint32*>(want->pixels)[std::size_t(y) * std::size_t(want->pitch / 4) + std::size_t(x)];
            if ((shown[std::size_t(y) * std::size_t(ow) + std::size_t(x)] & 0xFFFFFF) != (w & 0xFFFFFF)) {
                if (!wrong++) firstX = x, firstY = y;
            }
        }
    EXPECT_EQ(wrong, 0) << "first at " << firstX << "," << firstY << " of " << ow << "x" << oh;
    SDL_FreeSurface(src);
    SDL_FreeSurface(want);
}

// Stretched both ways, with bars left and right or above and below, and a size that
// fills the screen exactly.
INSTANTIATE_TEST_SUITE_P(Sizes, SdlBackendPresent,
                         ::testing::Values(Case{800, 600}, Case{7, 5}, Case{5, 7}, Case{1024, 768},
                                           Case{1300, 900}, Case{800, 600, PresentPath::Texture},
                                           Case{5, 7, PresentPath::Texture}));

// Frames changed in random rectangles and sent by those: after each the window shows what
// a whole present shows; a changed part left out is seen.
TEST_P(SdlBackendPresent, ChangedPartsShowAsTheWholeFrame) {
    const Case c = GetParam();
    platform::SdlBackend backend(window_, false, c.path);
    backend.setLogicalSize(c.w, c.h);
    tk::Surface frame = fixture(c.w, c.h);
    backend.present(frame);
    std::mt19937 rng(unsigned(c.w * 31 + c.h));
    std::string where;
    for (int round = 0; round < 20; ++round) {
        std::vector<tk::Rect> changed;
        for (int i = 0; i < 3; ++i) {
            tk::Rect r{int(rng() % unsigned(c.w)), int(rng() % unsigned(c.h)), 1 + int(rng() % 40), 1 + int(rng() % 40)};
            frame.fillRect(r, platform::rgb(int(rng() % 256), round * 10, i * 80));
            changed.push_back(r);
        }
        backend.presentChanged(frame, changed);
        ASSERT_TRUE(backend.shows(frame, where)) << "round " << round << ": " << where;
    }
    // A part painted but not sent: the window still shows the old pixels there.
    frame.fillRect({0, 0, c.w, c.h}, platform::rgb(9, 9, 9));
    backend.presentChanged(frame, {{0, 0, c.w, (c.h + 1) / 2}});
    if (c.h > 1) {
        EXPECT_FALSE(backend.shows(frame, where));
    }
    backend.presentChanged(frame, {{0, (c.h + 1) / 2, c.w, c.h}});
    EXPECT_TRUE(backend.shows(frame, where)) << where;
}

}  // namespace
