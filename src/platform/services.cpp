/*
 * Keeps the installed Services in a function-local static and routes picture loading, PNG saving
 * and text measuring and drawing to them. When the codec or text engine is missing, each entry
 * point returns an empty or false result or draws nothing, filling the error string where one is
 * asked for. loadPicture reads the whole file into memory and passes it to loadPictureFromMemory,
 * which rejects empty data before it asks the codec.
 */
#include "platform/services.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/file_names.h"
#include "platform/picture.h"

namespace platform {
namespace {

Services& installed() {
    // Built at first use, so it exists before any install or lookup made from another file's
    // start-up code.
    static Services s;
    return s;
}

PictureCodec* codec(std::string* error) {
    PictureCodec* c = installed().pictures;
    if (!c && error) *error = "no picture decoder is installed";
    return c;
}

}  // namespace

// Replaces every field, so a field left null in the argument removes that service.
void installServices(const Services& services) { installed() = services; }
const Services& services() { return installed(); }

std::optional<Surface> loadPicture(const std::string& path, std::string* error) {
    std::ifstream in(pathFromUtf8(path), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream failed, and the decoder is then never called.
    std::string reason = in ? "" : "cannot open the file";
    std::optional<Surface> s;
    if (reason.empty()) s = loadPictureFromMemory(bytes, &reason);
    if (!s && error) *error = "cannot load the picture " + path + ": " + reason;
    return s;
}

std::optional<Surface> loadPictureFromMemory(std::span<const unsigned char> bytes,
                                             std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "the picture data is empty";
        return std::nullopt;
    }
    PictureCodec* c = codec(error);
    return c ? c->decode(bytes, error) : std::nullopt;
}

bool savePng(const Surface& s, const std::string& path) {
    PictureCodec* c = codec(nullptr);
    // An empty surface is refused before the codec is reached.
    return c && !s.empty() && c->savePng(s, path);
}

TextSize measureText(const Font& font, std::string_view utf8) {
    TextEngine* t = installed().text;
    return t ? t->measure(font, utf8) : TextSize{};
}

void drawText(Surface& dst, const Font& font, std::string_view utf8, int x, int y,
              Pixel colour) {
    if (TextEngine* t = installed().text)
        t->draw(dst, font, utf8, x, y, Rect{0, 0, dst.width(), dst.height()}, colour);
}

void drawTextIn(Surface& dst, const Font& font, std::string_view utf8, Rect box, Pixel colour,
                Align align) {
    TextEngine* t = installed().text;
    // A box with no width or height draws nothing.
    if (!t || box.w <= 0 || box.h <= 0) return;
    TextSize size = t->measure(font, utf8);
    int x = box.x;
    // With box.x 10, box.w 100 and text 40 wide, x is 40. Text wider than the box starts left of
    // it, and the clip to box keeps it inside.
    if (align == Align::Center) x = box.x + (box.w - size.w) / 2;
    if (align == Align::Right) x = box.x + box.w - size.w;
    // The text is centred vertically whatever the alignment: box.h 30 and text height 20 give y =
    // box.y + 5.
    int y = box.y + (box.h - size.h) / 2;
    t->draw(dst, font, utf8, x, y, box, colour);
}

}  // namespace platform
