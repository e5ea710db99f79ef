#include "match/level_loader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/file_names.h"
#include "platform/picture.h"
#include "platform/profile_file.h"
#include "match/match_state.h"

namespace match {
namespace {

constexpr const char* kProperties = "vlastnosti";
constexpr int kTagBuffer = 2;      // one character comes back
constexpr int kNameBuffer = 255;   // at most 254 characters of picture name
// Level files are a few kilobytes; anything this large is not one, and is not read whole.
constexpr std::uintmax_t kMaxLevelFileSize = 16u << 20;

bool fits16(long v) {
    return v >= std::numeric_limits<std::int16_t>::min() &&
           v <= std::numeric_limits<std::int16_t>::max();
}

struct Refusal {
    std::string reason;
};

// Reads one object section. The rules add a margin of 3 to the far edges, so those sums
// must fit in 16 bits as well.
std::optional<Refusal> readObject(std::string_view text, int index, LevelObject& o) {
    const std::string section = std::to_string(index);
    const std::string tag = platform::profileStringFromText(text, section, "tag", "", kTagBuffer);
    o.tag = tag.empty() ? 0 : tag[0];
    const char* keys[] = {"width", "height", "top", "left"};
    long v[4];
    for (int k = 0; k < 4; ++k) {
        v[k] = platform::profileIntFromText(text, section, keys[k], 0);
        if (!fits16(v[k]))
            return Refusal{"hodnota " + std::string(keys[k]) + " objektu " + section + " (" +
                           std::to_string(v[k]) + ") se nevejde do rozsahu -32768 až 32767"};
    }
    if (!fits16(v[3] + v[0] + 3) || !fits16(v[2] + v[1] + 3))
        return Refusal{"objekt " + section + " sahá za rozsah souřadnic -32768 až 32767"};
    o.width = std::int16_t(v[0]);
    o.height = std::int16_t(v[1]);
    o.top = std::int16_t(v[2]);
    o.left = std::int16_t(v[3]);
    return std::nullopt;
}

// The picture's name: the first pzobr characters of obr (a longer pzobr takes the whole
// name). It must name a file directly inside the gfx folder.
std::optional<Refusal> pictureName(std::string_view text, std::string& name) {
    const int pzobr = platform::profileIntFromText(text, kProperties, "pzobr", 0);
    const std::string obr = platform::profileStringFromText(text, kProperties, "obr", "", kNameBuffer);
    if (pzobr < 0)
        return Refusal{"délka jména obrázku pozadí (pzobr) je záporná (" + std::to_string(pzobr) + ")"};
    name = obr.substr(0, std::size_t(pzobr));
    if (name.empty()) return Refusal{"chybí jméno obrázku pozadí (obr, pzobr)"};
    if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos)
        return Refusal{"jméno obrázku pozadí „" + name + "“ míří mimo složku gfx"};
    return std::nullopt;
}

LevelLoadResult refuse(const std::string& soubor, const std::string& reason) {
    LevelLoadResult r;
    r.message = "Úroveň „" + soubor + "“ nelze načíst: " + reason + ".";
    return r;
}

// The background always covers the whole field: a smaller picture is drawn from the top
// left corner on black, a larger one is cut at the field's edges. A background of the
// field's size is painted over in place rather than allocated anew.
std::shared_ptr<const platform::Surface> fitBackground(const platform::Surface& picture) {
    auto bg = std::make_shared<platform::Surface>(kFieldW, kFieldH, 0);
    platform::blitCopy(*bg, 0, 0, picture);
    return bg;
}

}  // namespace

std::string levelName(const std::string& soubor) {
    return platform::utf8FromPath(platform::pathFromUtf8(soubor).stem());
}

LevelLoadResult nacti(const std::string& soubor, const std::string& programFolder) {
    if (!platform::isRegularFile(soubor)) return refuse(soubor, "soubor neexistuje");
    std::error_code ec;
    const std::filesystem::path path = platform::pathFromUtf8(soubor);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxLevelFileSize) return refuse(soubor, "soubor je příliš velký");
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) return refuse(soubor, "soubor nelze přečíst");
    return nactiZTextu(text, soubor, programFolder, [](const std::string& path, std::string* error) {
        return platform::loadPicture(path, error);
    });
}

LevelLoadResult nactiZTextu(std::string_view text, const std::string& soubor,
                            const std::string& programFolder, const PictureLoader& loadPicture) {
    const int pocet = platform::profileIntFromText(text, kProperties, "pocet", 0);
    if (pocet < 0 || pocet >= kObjectCapacity)
        return refuse(soubor, "počet objektů (pocet = " + std::to_string(pocet) + ") musí být 0 až " +
                                  std::to_string(kObjectCapacity - 1));

    auto level = std::make_shared<Level>();
    level->name = levelName(soubor);
    level->objectCount = std::uint8_t(pocet);
    for (int i = 0; i <= pocet; ++i)
        if (auto refusal = readObject(text, i, level->objects[std::size_t(i)]))
            return refuse(soubor, refusal->reason);

    std::string name;
    if (auto refusal = pictureName(text, name)) return refuse(soubor, refusal->reason);
    if (!loadPicture) return LevelLoadResult{true, {}, {}, std::move(level)};
    const std::string picturePath = platform::picturePath(programFolder, name);
    std::string error;
    std::optional<platform::Surface> picture = loadPicture(picturePath, &error);
    if (!picture || picture->empty())
        return refuse(soubor, "obrázek pozadí „gfx/" + name + "“ nelze načíst" +
                                  (error.empty() ? std::string() : " (" + error + ")"));

    level->picturePath = picturePath;
    level->background = fitBackground(*picture);
    return LevelLoadResult{true, {}, picturePath, std::move(level)};
}

}  // namespace match
