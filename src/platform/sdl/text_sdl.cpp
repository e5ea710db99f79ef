// Text through SDL_ttf with the fonts embedded in the program: one open font per face and
// size, glyphs rendered anti-aliased and blended into our surfaces.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "toolkit/assets.h"
#include "platform/sdl/sdl_services.h"
#include "platform/text.h"

namespace platform {
namespace {

// The game's sizes are in points at 96 dots per inch, as on the machines it was drawn for.
constexpr unsigned kDpi = 96;

const char* fontAsset(FontFace face) {
    switch (face) {
        case FontFace::Hud: return "fonts/OpenSans-CondBold.ttf";
        case FontFace::Ui: return "fonts/OpenSans-Regular.ttf";
        case FontFace::UiBold: return "fonts/OpenSans-Bold.ttf";
        case FontFace::Narrow: return "fonts/PTSansNarrow-Bold.ttf";
    }
    return "fonts/OpenSans-Regular.ttf";
}

// Fonts stay open for the whole run: the HUD and the menus reuse a handful of sizes. They
// are never closed, because at exit the font engine may already be gone.
TTF_Font* openFont(const Font& font) {
    static auto& cache = *new std::map<std::pair<FontFace, int>, TTF_Font*>;
    auto key = std::make_pair(font.face, font.points);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "Kelové: cannot start the font engine: %s\n", TTF_GetError());
        cache[key] = nullptr;
        return nullptr;
    }
    const char* name = fontAsset(font.face);
    auto bytes = asset(name);
    TTF_Font* f = nullptr;
    if (bytes.empty()) {
        std::fprintf(stderr, "Kelové: the program holds no font named %s\n", name);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        f = TTF_OpenFontDPIRW(rw, 1, std::max(1, font.points), kDpi, kDpi);
        if (!f) std::fprintf(stderr, "Kelové: cannot open the font %s: %s\n", name, TTF_GetError());
    }
    cache[key] = f;
    return f;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Mixes `colour` into dst through the glyph coverage of `glyphs` (ARGB, alpha = coverage),
// the glyph picture placed at (x, y) and everything kept inside `clip`.
void blendGlyphs(Surface& dst, const SDL_Surface* glyphs, int x, int y, Rect clip,
                 Pixel colour) {
    int x0 = std::max({clip.x, x, 0}), y0 = std::max({clip.y, y, 0});
    int x1 = std::min({clip.x + clip.w, x + glyphs->w, dst.width()});
    int y1 = std::min({clip.y + clip.h, y + glyphs->h, dst.height()});
    const int cr = (colour >> 16) & 255, cg = (colour >> 8) & 255, cb = colour & 255;
    for (int py = y0; py < y1; ++py) {
        auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) +
                                                    std::size_t(py - y) * glyphs->pitch);
        Pixel* out = dst.row(py);
        for (int px = x0; px < x1; ++px) {
            int a = int(src[px - x] >> 24);
            if (a == 0) continue;
            Pixel d = out[px];
            auto mix = [a](int under, int over) { return (over * a + under * (255 - a) + 127) / 255; };
            out[px] = rgb(mix(int(d >> 16) & 255, cr), mix(int(d >> 8) & 255, cg),
                          mix(int(d) & 255, cb));
        }
    }
}

void drawClipped(Surface& dst, const Font& font, std::string_view utf8, int x, int y,
                 Rect clip, Pixel colour) {
    if (utf8.empty() || dst.empty()) return;
    TTF_Font* f = openFont(font);
    if (!f) return;
    std::string text(utf8);  // SDL_ttf wants a terminated string
    // White glyphs: only their coverage is used, the colour is applied while blending.
    std::unique_ptr<SDL_Surface, SurfaceFree> glyphs(
        TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!glyphs) return;
    SDL_LockSurface(glyphs.get());
    blendGlyphs(dst, glyphs.get(), x, y, clip, colour);
    SDL_UnlockSurface(glyphs.get());
}

}  // namespace

class SdlTextEngine : public TextEngine {
public:
    TextSize measure(const Font& font, std::string_view utf8) override {
        TTF_Font* f = openFont(font);
        if (!f) return {};
        if (utf8.empty()) return {0, TTF_FontHeight(f)};
        std::string text(utf8);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {};
        return {w, h};
    }
    void draw(Surface& dst, const Font& font, std::string_view utf8, int x, int y, Rect clip,
              Pixel colour) override {
        drawClipped(dst, font, utf8, x, y, clip, colour);
    }
};

TextEngine& sdlTextEngine() {
    static SdlTextEngine engine;
    return engine;
}

}  // namespace platform
