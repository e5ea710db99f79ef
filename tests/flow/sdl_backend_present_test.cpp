// The SDL backend's present on SDL's software renderer (dummy video driver): the frame the
// window shows, letterboxed and stretched, must be the one SDL's own nearest-neighbour
// stretch gives, bars black.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace {

struct Case {
    int w, h;  // logical size
};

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
    platform::SdlBackend backend(window_, false);
    backend.setLogicalSize(c.w, c.h);
    SDL_Renderer* renderer = SDL_GetRenderer(window_);
    ASSERT_NE(renderer, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    tk::Surface frame = fixture(c.w, c.h);
    backend.present(frame);
    backend.present(frame);  // the second frame reuses the texture
    std::vector<Uint32> shown(std::size_t(ow) * std::size_t(oh));
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), ow * 4), 0)
        << SDL_GetError();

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
                                           Case{1300, 900}));

}  // namespace
