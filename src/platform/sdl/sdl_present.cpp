// The SDL backend's present path: which way frames go to the window, and sending only the
// parts of a frame that changed, either stretched straight into the window surface or
// uploaded into a streaming texture that the graphics card scales.
#include <algorithm>
#include <cstring>

#include "platform/damage.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {
namespace {

// OpenGL drawn by the processor (Mesa's llvmpipe or softpipe, a virtual X server):
// scaling the whole window through it each frame costs more than the window surface.
bool drawsInSoftware(SDL_Renderer* renderer, const SDL_RendererInfo& info) {
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// Nearest-neighbour tables for `out` output pixels from `in` source pixels, sampling pixel
// centres: the source of each output pixel, and the first output pixel of each source one
// (first[in] = out), so a source span [a, b) lands on the output span [first[a], first[b]).
void stretchTables(int in, int out, std::vector<int>& source, std::vector<int>& first) {
    source.resize(std::size_t(out));
    first.assign(std::size_t(in) + 1, out);
    std::uint32_t inc = (std::uint32_t(in) << 16) / std::uint32_t(out), pos = inc / 2;
    for (int o = out - 1; o >= 0; --o) {
        const int s = std::min(int((pos + inc * std::uint32_t(o)) >> 16), in - 1);
        source[std::size_t(o)] = s;
        first[std::size_t(s)] = o;
    }
    // A source pixel that no output pixel shows starts where the next one does.
    for (int s = in - 1; s >= 0; --s) first[std::size_t(s)] = std::min(first[std::size_t(s)], first[std::size_t(s) + 1]);
}

}  // namespace

// Area averaging from `in` source pixels to `out` output pixels (out < in): each output
// pixel is the mean of the source pixels it covers, those it covers in part weighted by
// how much, in 256ths. Where out >= in a pixel is the one nearest neighbour gives, whole.
void ScaleTaps::build(int in, int out) {
    start.assign(std::size_t(out), 0);
    first.assign(std::size_t(out) + 1, 0);
    weight.clear();
    for (int o = 0; o < out; ++o) {
        first[std::size_t(o)] = int(weight.size());
        if (out >= in) {
            start[std::size_t(o)] = std::min(int((2LL * o + 1) * in / (2LL * out)), in - 1);
            weight.push_back(256);
            continue;
        }
        // In units of 1/out of a source pixel: the output pixel covers [a, b).
        const long long a = (long long)o * in, b = a + in;
        const int s0 = int(a / out), s1 = int((b + out - 1) / out);
        start[std::size_t(o)] = s0;
        int given = 0;
        for (int src = s0; src < s1; ++src) {
            const long long covered = std::min(b, (long long)(src + 1) * out) - std::max(a, (long long)src * out);
            // The last share takes what rounding left, so the shares make 256.
            const int w = src + 1 == s1 ? 256 - given : int(covered * 256 / in);
            weight.push_back(std::uint16_t(w));
            given += w;
        }
    }
    first[std::size_t(out)] = int(weight.size());
}

// Output pixels [ox0, ox1) of output row oy, scaled down by the taps.
void SdlBackend::averagedRow(const tk::Surface& frame, int oy, int ox0, int ox1, Pixel* d) const {
    const int ry0 = rowTaps_.first[std::size_t(oy)], ry1 = rowTaps_.first[std::size_t(oy) + 1];
    const int sy0 = rowTaps_.start[std::size_t(oy)];
    for (int ox = ox0; ox < ox1; ++ox) {
        const int cx0 = columnTaps_.first[std::size_t(ox)], cx1 = columnTaps_.first[std::size_t(ox) + 1];
        const int sx0 = columnTaps_.start[std::size_t(ox)];
        std::uint32_t r = 0, g = 0, b = 0;
        for (int j = ry0; j < ry1; ++j) {
            const Pixel* s = frame.row(sy0 + j - ry0) + sx0;
            const std::uint32_t wy = rowTaps_.weight[std::size_t(j)];
            for (int i = cx0; i < cx1; ++i) {
                const std::uint32_t w = wy * columnTaps_.weight[std::size_t(i)];
                const Pixel p = s[i - cx0];
                r += ((p >> 16) & 0xFF) * w, g += ((p >> 8) & 0xFF) * w, b += (p & 0xFF) * w;
            }
        }
        d[ox - ox0] = ((r + 32768) >> 16) << 16 | ((g + 32768) >> 16) << 8 | ((b + 32768) >> 16);
    }
}

void SdlBackend::chooseRenderer(PresentPath path) {
    // The window surface goes straight to the window system, not through a hidden texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (path != PresentPath::WindowSurface) {
        renderer_ = SDL_CreateRenderer(window_, -1, path == PresentPath::Texture ? 0 : SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
            rendererName_ = info.name;
            if (path == PresentPath::Automatic && drawsInSoftware(renderer_, info)) {
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
            }
        }
    }
    if (renderer_) return;
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (out && out->format->format == SDL_PIXELFORMAT_RGB888) {
        rendererName_ = "window surface";
        return;
    }
    // A surface in another format: let SDL's software renderer convert.
    SDL_Log("No window surface to draw into (%s); using the software renderer", SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    rendererName_ = renderer_ ? "software" : "";
}

// ---- the window surface --------------------------------------------------------------------

bool SdlBackend::layOut(SDL_Surface* out) {
    const SDL_Rect dst = destination();
    if (out == laidOutSurface_ && SDL_RectEquals(&dst, &laidOut_) && laidOutW_ == logicalW_ &&
        laidOutH_ == logicalH_)
        return false;
    laidOutSurface_ = out, laidOut_ = dst, laidOutW_ = logicalW_, laidOutH_ = logicalH_;
    stretchTables(logicalW_, std::max(dst.w, 1), columns_, firstColumn_);
    stretchTables(logicalH_, std::max(dst.h, 1), rows_, firstRow_);
    // Scaled down (a window on a small desktop), nearest neighbour would drop whole pixel
    // columns and rows, and with them strokes of the text: the picture is averaged instead.
    averaging_ = dst.w < logicalW_ || dst.h < logicalH_;
    if (averaging_) {
        columnTaps_.build(logicalW_, std::max(dst.w, 1));
        rowTaps_.build(logicalH_, std::max(dst.h, 1));
    }
    return true;
}

// The output span [o0, o1) that source span [s0, s1) reaches, of `out` from `in` pixels:
// averaged, the output pixels that cover any of it.
static void reach(int s0, int s1, int in, int out, const std::vector<int>& first, bool averaging, int& o0, int& o1) {
    if (!averaging) {
        o0 = first[std::size_t(s0)], o1 = first[std::size_t(s1)];
        return;
    }
    o0 = int((long long)s0 * out / in);
    o1 = std::min(out, int(((long long)s1 * out + in - 1) / in));
}

void SdlBackend::sendToSurface(const tk::Surface& frame, const std::vector<tk::Rect>* changed) {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out || frame.width() < logicalW_ || frame.height() < logicalH_) return;
    const bool whole = layOut(out) || !changed || !haveFrame_;
    if (laidOut_.w <= 0 || laidOut_.h <= 0 || laidOut_.x < 0 || laidOut_.y < 0 ||
        laidOut_.x + laidOut_.w > out->w || laidOut_.y + laidOut_.h > out->h)
        return;  // no room for a picture in this surface
    const tk::Rect screen{0, 0, logicalW_, logicalH_};
    std::vector<tk::Rect> parts = whole ? std::vector<tk::Rect>{screen} : *changed;
    // The window surface keeps what it was sent; the copy is for a window that lost it.
    if (&frame != &shown_) {
        if (shown_.width() != logicalW_ || shown_.height() != logicalH_) shown_ = tk::Surface(logicalW_, logicalH_);
        for (const tk::Rect& r : parts) blitCopy(shown_, r.x, r.y, frame, r.x, r.y, r.w, r.h);
    }
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return;
    if (whole) SDL_FillRect(out, nullptr, 0);  // the bars
    std::vector<SDL_Rect> sent;
    for (const tk::Rect& r : parts) {
        const tk::Rect part = intersect(r, screen);
        if (isEmpty(part)) continue;
        int ox0 = 0, ox1 = 0, oy0 = 0, oy1 = 0;
        reach(part.x, part.x + part.w, logicalW_, laidOut_.w, firstColumn_, averaging_, ox0, ox1);
        reach(part.y, part.y + part.h, logicalH_, laidOut_.h, firstRow_, averaging_, oy0, oy1);
        if (ox0 >= ox1 || oy0 >= oy1) continue;
        auto* base = static_cast<unsigned char*>(out->pixels);
        const std::size_t bytes = std::size_t(ox1 - ox0) * sizeof(Pixel);
        int lastRow = -1;
        Pixel* last = nullptr;
        for (int oy = oy0; oy < oy1; ++oy) {
            auto* d = reinterpret_cast<Pixel*>(base + std::size_t(laidOut_.y + oy) * std::size_t(out->pitch)) +
                      laidOut_.x + ox0;
            const int sy = rows_[std::size_t(oy)];
            if (averaging_) {
                averagedRow(frame, oy, ox0, ox1, d);
                continue;
            }
            if (sy == lastRow) {
                std::memcpy(d, last, bytes);  // a source row shown twice
            } else if (laidOut_.w == logicalW_) {
                std::memcpy(d, frame.row(sy) + ox0, bytes);
            } else {
                const Pixel* s = frame.row(sy);
                for (int ox = ox0; ox < ox1; ++ox) d[ox - ox0] = s[columns_[std::size_t(ox)]];
            }
            lastRow = sy, last = d;
        }
        sent.push_back(SDL_Rect{laidOut_.x + ox0, laidOut_.y + oy0, ox1 - ox0, oy1 - oy0});
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    haveFrame_ = true;
    if (whole) SDL_UpdateWindowSurface(window_);
    else if (!sent.empty()) SDL_UpdateWindowSurfaceRects(window_, sent.data(), int(sent.size()));
}

// The window surface against the whole frame stretched afresh, bars black.
bool SdlBackend::showsOnSurface(const tk::Surface& frame, std::string& where) {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out || !haveFrame_) return true;
    const SDL_Rect dst = destination();
    std::vector<int> cols, rows, firstCols, firstRows;
    stretchTables(logicalW_, std::max(dst.w, 1), cols, firstCols);
    stretchTables(logicalH_, std::max(dst.h, 1), rows, firstRows);
    const bool averaged = averaging_ && SDL_RectEquals(&dst, &laidOut_);
    std::vector<Pixel> wantRow(std::size_t(std::max(dst.w, 1)));
    for (int y = 0; y < out->h; ++y) {
        const auto* line = reinterpret_cast<const Pixel*>(static_cast<const unsigned char*>(out->pixels) +
                                                          std::size_t(y) * std::size_t(out->pitch));
        const bool rowInside = y >= dst.y && y < dst.y + dst.h;
        if (averaged && rowInside) averagedRow(frame, y - dst.y, 0, dst.w, wantRow.data());
        for (int x = 0; x < out->w; ++x) {
            const bool inside = rowInside && x >= dst.x && x < dst.x + dst.w;
            const Pixel want = !inside  ? 0
                               : averaged ? wantRow[std::size_t(x - dst.x)]
                                          : frame.at(cols[std::size_t(x - dst.x)], rows[std::size_t(y - dst.y)]);
            if ((line[x] & 0xFFFFFF) != want) {
                where = "window pixel " + std::to_string(x) + ", " + std::to_string(y);
                return false;
            }
        }
    }
    return true;
}

// ---- the texture -----------------------------------------------------------------------------

void SdlBackend::sendToTexture(const tk::Surface& frame, const std::vector<tk::Rect>* changed) {
    if (!renderer_) return;
    bool whole = !changed || !haveFrame_;
    if (texture_ && (textureW_ != logicalW_ || textureH_ != logicalH_)) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     logicalW_, logicalH_);
        if (!texture_) return;
        textureW_ = logicalW_, textureH_ = logicalH_;
        whole = true;
    }
    const tk::Rect screen{0, 0, std::min(frame.width(), logicalW_), std::min(frame.height(), logicalH_)};
    const int pitch = frame.width() * int(sizeof(Pixel));
    // 0x00RRGGBB is the texture's own format: rows go up as they are.
    for (const tk::Rect& r : whole ? std::vector<tk::Rect>{screen} : *changed) {
        const tk::Rect part = intersect(r, screen);
        if (isEmpty(part)) continue;
        const SDL_Rect box{part.x, part.y, part.w, part.h};
        SDL_UpdateTexture(texture_, &box, frame.row(part.y) + part.x, pitch);
    }
    haveFrame_ = true;
    redraw();
}

// What the renderer draws from the texture against what it draws from a texture filled
// with the whole frame afresh.
bool SdlBackend::showsOnRenderer(const tk::Surface& frame, std::string& where) {
    if (!texture_ || !haveFrame_) return true;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect dst = destination();
    auto drawn = [&](SDL_Texture* t, std::vector<Uint32>& px) {
        px.assign(std::size_t(ow) * std::size_t(oh), 0);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        setScaleMode(t, dst);
        SDL_RenderCopy(renderer_, t, nullptr, &dst);
        return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), ow * 4) == 0;
    };
    SDL_Texture* fresh = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                           textureW_, textureH_);
    if (!fresh) return true;
    SDL_UpdateTexture(fresh, nullptr, frame.row(0), frame.width() * int(sizeof(Pixel)));
    std::vector<Uint32> have, want;
    const bool read = drawn(texture_, have) && drawn(fresh, want);
    SDL_DestroyTexture(fresh);
    if (!read) return true;
    for (std::size_t i = 0; i < have.size(); ++i)
        if ((have[i] & 0xFFFFFF) != (want[i] & 0xFFFFFF)) {
            where = "window pixel " + std::to_string(int(i) % ow) + ", " + std::to_string(int(i) / ow);
            return false;
        }
    return true;
}

}  // namespace platform
