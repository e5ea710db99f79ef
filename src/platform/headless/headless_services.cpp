/*
 * Gives the core its picture and text services without a media library. The picture codec decodes
 * uncompressed BMPs pixel by pixel and reads only a PNG's header for its size, returning a
 * mid-grey surface of that size, and it never saves a PNG. The text engine measures strings with
 * fixed-width characters and draws nothing. saveBmp writes a 24-bit BMP that decodeBmp reads back.
 */
#include "platform/headless/headless_services.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace headless {
namespace {

using platform::Surface;

// Little-endian: the highest byte is shifted in first, so bytes 0x36 0x00 with n = 2 give 54.
// Callers check the length beforehand.
std::uint32_t le(std::span<const unsigned char> b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

std::uint32_t be32(std::span<const unsigned char> b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
           std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Both decoders refuse larger sides, so a header cannot ask for a huge surface.
constexpr int kLargestSide = 16384;

class HeadlessPictures : public platform::PictureCodec {
public:
    std::optional<Surface> decode(std::span<const unsigned char> bytes, std::string* error) override {
        // BMP is tried first; a PNG yields only its size.
        if (auto s = decodeBmp(bytes)) return s;
        if (auto size = pngSize(bytes)) return Surface(size->first, size->second, platform::rgb(128, 128, 128));
        if (error) *error = "neither a BMP nor a PNG";
        return std::nullopt;
    }
    bool savePng(const Surface&, const std::string&) override { return false; }
};

// Seven pixels a character at 10 points, one line of 1.5 times the size.
class HeadlessText : public platform::TextEngine {
public:
    platform::TextSize measure(const platform::Font& font, std::string_view utf8) override {
        int chars = 0;
        // Only UTF-8 continuation bytes (10xxxxxx) are skipped, so "héllo" is six bytes but five
        // characters: at 12 points that is 5*7*12/10 = 42 wide and 18 high.
        for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
        return {chars * 7 * font.points / 10, font.points * 3 / 2};
    }
    void draw(Surface&, const platform::Font&, std::string_view, int, int, platform::Rect,
              platform::Pixel) override {}
};

}  // namespace

std::optional<std::pair<int, int>> pngSize(std::span<const unsigned char> b) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the 8-byte signature, the chunk length, the type and the width and height
    // that follow.
    if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin()))
        return std::nullopt;
    if (!std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) return std::nullopt;
    const std::uint32_t w = be32(b, 16), h = be32(b, 20);
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) return std::nullopt;
    return std::pair{int(w), int(h)};
}

std::optional<Surface> decodeBmp(std::span<const unsigned char> b) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const std::uint32_t offset = le(b, 10, 4);
    const std::int32_t w = std::int32_t(le(b, 18, 4));
    std::int32_t h = std::int32_t(le(b, 22, 4));
    const int bits = int(le(b, 28, 2)), compression = int(le(b, 30, 4));
    // A negative height marks rows stored top row first.
    const bool topDown = h < 0;
    if (topDown) h = -h;
    if ((bits != 24 && bits != 32) || compression != 0 || w <= 0 || h <= 0 ||
        w > kLargestSide || h > kLargestSide)
        return std::nullopt;
    // Rows are padded to four bytes: 5 pixels at 24 bits take 15 bytes, stored as 16.
    const std::size_t stride = (std::size_t(w) * (bits / 8) + 3) & ~std::size_t(3);
    // Written as a subtraction so that a large offset or height cannot overflow the sum.
    if (offset > b.size() || b.size() - offset < stride * std::size_t(h)) return std::nullopt;
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        const std::size_t row = offset + stride * std::size_t(topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const std::size_t p = row + std::size_t(x) * (bits / 8);
            // Pixels are stored blue, green, red.
            s.set(x, y, platform::rgb(b[p + 2], b[p + 1], b[p]));
        }
    }
    return s;
}

bool saveBmp(const Surface& s, const std::string& path) {
    const std::size_t stride = (std::size_t(s.width()) * 3 + 3) & ~std::size_t(3);
    const std::size_t size = 54 + stride * std::size_t(s.height());
    std::vector<unsigned char> out(size, 0);
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
    };
    out[0] = 'B', out[1] = 'M';
    put(2, std::uint32_t(size), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, std::uint32_t(s.width()), 4);
    put(22, std::uint32_t(s.height()), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const platform::Pixel p = s.at(x, y);
            // Rows go in bottom-up, with each row's padding left zero.
            const std::size_t at = 54 + stride * std::size_t(s.height() - 1 - y) + std::size_t(x) * 3;
            out[at] = p & 0xFF, out[at + 1] = (p >> 8) & 0xFF, out[at + 2] = (p >> 16) & 0xFF;
        }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    // False when the file could not be opened or written.
    return bool(f);
}

void installHeadlessServices() {
    // Static, so the pointers handed to installServices stay valid for the whole program.
    static HeadlessPictures pictures;
    static HeadlessText text;
    platform::installServices({&pictures, &text, [] { return std::string("."); }});
}

}  // namespace headless
