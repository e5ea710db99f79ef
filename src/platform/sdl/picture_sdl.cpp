// Pictures through SDL_image: files and embedded art decoded into our 0x00RRGGBB surfaces,
// and surfaces written back out as PNG. Needs neither a window nor SDL_Init.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>

#include "platform/picture.h"
#include "platform/sdl/sdl_services.h"

namespace platform {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

void ensureImageInit() {
    static bool done = false;
    if (done) return;
    done = true;
    // PNG and JPEG come through their libraries; BMP is built in. A missing library
    // shows up later as a load error naming the file, which says more than a failure here.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

// Pictures are opaque to the game. Where a file carries transparency, the transparent
// parts come out black, the colour of every sprite's background.
Surface toOurSurface(SDL_Surface* loaded, std::string* error) {
    SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        if (error) *error = std::string("cannot convert the picture: ") + SDL_GetError();
        return {};
    }
    Surface out(argb->w, argb->h);
    SDL_LockSurface(argb.get());
    for (int y = 0; y < argb->h; ++y) {
        auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                    std::size_t(y) * argb->pitch);
        Pixel* dst = out.row(y);
        for (int x = 0; x < argb->w; ++x) {
            Uint32 p = src[x];
            Uint32 a = p >> 24;
            if (a == 255) {
                dst[x] = p & 0x00FFFFFFu;
            } else {
                auto over = [a](Uint32 c) { return (c * a + 127) / 255; };
                dst[x] = rgb(over((p >> 16) & 255), over((p >> 8) & 255), over(p & 255));
            }
        }
    }
    SDL_UnlockSurface(argb.get());
    return out;
}

std::optional<Surface> decode(SDL_RWops* rw, std::string* error) {
    ensureImageInit();
    if (!rw) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    SdlSurfacePtr loaded(IMG_Load_RW(rw, 1));
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return std::nullopt;
    }
    std::string convertError;
    Surface s = toOurSurface(loaded.get(), &convertError);
    if (s.empty()) {
        if (error) *error = convertError.empty() ? "the picture has no pixels" : convertError;
        return std::nullopt;
    }
    return s;
}

}  // namespace

class SdlPictureCodec : public PictureCodec {
public:
    std::optional<Surface> decode(std::span<const unsigned char> bytes, std::string* error) override {
        return platform::decode(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), error);
    }
    bool savePng(const Surface& s, const std::string& path) override;
};

bool SdlPictureCodec::savePng(const Surface& s, const std::string& path) {
    if (s.empty()) return false;
    ensureImageInit();
    // SDL only reads the pixels while saving, so the const buffer is safe to lend.
    auto* pixels = const_cast<Pixel*>(s.pixels().data());
    SdlSurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, s.width(), s.height(), 32, s.width() * 4, SDL_PIXELFORMAT_RGB888));
    if (!view) return false;
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string temp = path + ".part";
    if (IMG_SavePNG(view.get(), temp.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

PictureCodec& sdlPictureCodec() {
    static SdlPictureCodec codec;
    return codec;
}

}  // namespace platform
