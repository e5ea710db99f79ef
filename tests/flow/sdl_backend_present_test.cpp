// The SDL backend's present under SDL's dummy video driver, by the window surface and by a
// texture on SDL's software renderer: the frame the window shows, letterboxed and
// stretched, must be the one SDL's own nearest-neighbour stretch gives, bars black (made
// smaller, by the window surface, each pixel the mean of those it covers); a frame sent by
// its changed parts must show as the whole frame, and a part left out shows; a picture made
// smaller keeps every one-pixel stroke, as text needs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// The mean of the source pixels that output pixel (ox, oy) of an ow x oh picture covers,
// each weighted by how much of it the output pixel covers.
Uint32 areaMean(const tk::Surface& frame, int ox, int oy, int ow, int oh) {
    const double sx = double(frame.width()) / ow, sy = double(frame.height()) / oh;
    double sum[3] = {0, 0, 0}, total = 0;
    for (int y = int(oy * sy); y < frame.height() && y < (oy + 1) * sy; ++y)
        for (int x = int(ox * sx); x < frame.width() && x < (ox + 1) * sx; ++x) {
            const double wx = std::min(x + 1.0, (ox + 1) * sx) - std::max(double(x), ox * sx);
            const double wy = std::min(y + 1.0, (oy + 1) * sy) - std::max(double(y), oy * sy);
            const Uint32 p = frame.at(x, y);
            for (int c = 0; c < 3; ++c) sum[c] += wx * wy * double((p >> (16 - 8 * c)) & 0xFF);
            total += wx * wy;
        }
    Uint32 out = 0;
    for (int c = 0; c < 3; ++c) out |= Uint32(std::lround(sum[c] / total)) << (16 - 8 * c);
    return out;
}

// Channels within 4 of each other: the backend weighs in 256ths, each share rounded.
bool near(Uint32 a, Uint32 b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 4) return false;
    return true;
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
    // Made smaller, the window surface shows each output pixel as the mean of the source
    // pixels it covers (to within rounding), not one of them.
    const bool averaged = backend.usesWindowSurface() && (dst.w < c.w || dst.h < c.h);
    if (averaged)
        for (int y = 0; y < dst.h; ++y)
            for (int x = 0; x < dst.w; ++x)
                static_cast<Uint32*>(want->pixels)[std::size_t(y + dst.y) * std::size_t(want->pitch / 4) +
                                                   std::size_t(x + dst.x)] = areaMean(frame, x, y, dst.w, dst.h);
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            Uint32 w = static_cast<Uint32*>(want->pixels)[std::size_t(y) * std::size_t(want->pitch / 4) + std::size_t(x)];
            Uint32 got = shown[std::size_t(y) * std::size_t(ow) + std::size_t(x)];
            bool same = averaged ? near(got, w) : (got & 0xFFFFFF) == (w & 0xFFFFFF);
            if (!same) {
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

// A 1024 x 768 picture in a window of a 1024 x 768 desktop less its title bar: every
// one-pixel line still shows, by either path. Nearest neighbour dropped one column in
// twenty, and with it strokes of letters ("vla kami" for "vlajkami").
TEST(SdlBackendScaledDown, KeepsEveryOnePixelStroke) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (PresentPath path : {PresentPath::WindowSurface, PresentPath::Texture}) {
        SDL_Window* window = SDL_CreateWindow("t", 0, 0, 970, 728, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        {
            platform::SdlBackend backend(window, false, path);
            backend.setLogicalSize(1024, 768);
            tk::Surface frame(1024, 768, 0);
            for (int x = 0; x < 1024; x += 3) frame.fillRect({x, 0, 1, 768}, platform::rgb(255, 255, 255));
            backend.present(frame);
            int ow = 0, oh = 0;
            std::vector<Uint32> shown = windowPixels(window, backend, ow, oh);
            ASSERT_EQ(ow, 970);
            int lost = 0, firstLost = -1;
            for (int x = 0; x < 1024; x += 3) {
                const int at = x * 970 / 1024;
                int brightest = 0;
                for (int o = std::max(at - 1, 0); o <= std::min(at + 1, ow - 1); ++o)
                    brightest = std::max(brightest, int(shown[std::size_t(364 * ow + o)] & 0xFF));
                if (brightest < 100 && !lost++) firstLost = x;
            }
            EXPECT_EQ(lost, 0) << backend.rendererName() << ": first lost line at column " << firstLost;
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
