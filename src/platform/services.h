// What the core needs of a media library, as three small services: decoding and saving
// pictures, measuring and drawing text, and finding the program's folder. The game and
// the pixel tests install the SDL ones (sdl/sdl_services.h); rule and replay checks can
// run on the headless ones (headless/headless_services.h) with no media library at all.
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/surface.h"
#include "platform/text.h"

namespace platform {

class PictureCodec {
public:
    virtual ~PictureCodec() = default;
    virtual std::optional<Surface> decode(std::span<const unsigned char> bytes,
                                          std::string* error) = 0;
    virtual bool savePng(const Surface& s, const std::string& path) = 0;
};

class TextEngine {
public:
    virtual ~TextEngine() = default;
    virtual TextSize measure(const Font& font, std::string_view utf8) = 0;
    // Draws with the top-left corner at (x, y), nothing outside `clip`.
    virtual void draw(Surface& dst, const Font& font, std::string_view utf8, int x, int y,
                      Rect clip, Pixel colour) = 0;
};

struct Services {
    PictureCodec* pictures = nullptr;
    TextEngine* text = nullptr;
    std::function<std::string()> programFolder;
};

// Installs the services the core uses from now on (the objects must outlive their use).
void installServices(const Services& services);
const Services& services();

}  // namespace platform
