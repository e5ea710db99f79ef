#include "match/level_loader.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "platform/picture.h"
#include "platform/profile_file.h"

namespace match {
namespace {

constexpr const char* kProperties = "vlastnosti";
constexpr int kTagBuffer = 2;      // one character comes back
constexpr int kNameBuffer = 255;   // at most 254 characters of picture name

bool fits16(long v) {
    return v >= std::numeric_limits<std::int16_t>::min() &&
           v <= std::numeric_limits<std::int16_t>::max();
}

struct Refusal {
    std::string reason;
};

// Reads one object section. The rules add a margin of 3 to the far edges, so those sums
// must fit in 16 bits as well.
std::optional<Refusal> readObject(const std::string& path, int index, LevelObject& o) {
    const std::string section = std::to_string(index);
    const std::string tag = platform::getPrivateProfileString(section, "tag", "", kTagBuffer, path);
    o.tag = tag.empty() ? 0 : tag[0];
    const char* keys[] = {"width", "height", "top", "left"};
    long v[4];
    for (int k = 0; k < 4; ++k) {
        v[k] = platform::getPrivateProfileInt(section, keys[k], 0, path);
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
std::optional<Refusal> pictureName(const std::string& path, std::string& name) {
    const int pzobr = platform::getPrivateProfileInt(kProperties, "pzobr", 0, path);
    const std::string obr = platform::getPrivateProfileString(kProperties, "obr", "", kNameBuffer, path);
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
// left corner on black, a larger one is cut at the field's edges.
Surface fieldBackground(const Surface& picture) {
    Surface bg(kFieldW, kFieldH, 0);
    platform::blitCopy(bg, 0, 0, picture);
    return bg;
}

}  // namespace

LevelLoadResult nacti(MatchState& state, const std::string& soubor, const std::string& programFolder) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(soubor, ec)) return refuse(soubor, "soubor neexistuje");

    const int pocet = platform::getPrivateProfileInt(kProperties, "pocet", 0, soubor);
    if (pocet < 0 || pocet >= kObjectCapacity)
        return refuse(soubor, "počet objektů (pocet = " + std::to_string(pocet) + ") musí být 0 až " +
                                  std::to_string(kObjectCapacity - 1));

    // Everything goes into a copy first, so a refused level leaves the table untouched.
    auto objects = state.objects;
    for (int i = 0; i <= pocet; ++i)
        if (auto refusal = readObject(soubor, i, objects[i])) return refuse(soubor, refusal->reason);

    std::string name;
    if (auto refusal = pictureName(soubor, name)) return refuse(soubor, refusal->reason);
    const std::string picturePath = (programFolder.empty() ? "" : programFolder + "/") + "gfx/" + name;
    std::string error;
    std::optional<Surface> picture = platform::loadPicture(picturePath, &error);
    if (!picture || picture->empty())
        return refuse(soubor, "obrázek pozadí „gfx/" + name + "“ nelze načíst" +
                                  (error.empty() ? std::string() : " (" + error + ")"));

    state.objects = objects;
    state.objectCount = std::uint8_t(pocet);
    state.background = fieldBackground(*picture);
    return LevelLoadResult{true, {}, picturePath};
}

}  // namespace match
