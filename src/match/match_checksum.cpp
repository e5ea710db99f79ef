#include "match/match_checksum.h"

#include <cstring>
#include <iterator>
#include <string>

namespace match {
namespace {

// FNV-1a over the bytes of each value, in a fixed order.
class Hasher {
public:
    template <typename T>
    Hasher& add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        return addBytes(bytes, sizeof(T));
    }
    Hasher& add(const std::string& s) {
        add(std::uint32_t(s.size()));
        return addBytes(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    }
    std::uint64_t value() const { return h_; }

private:
    Hasher& addBytes(const unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001B3ull;
        return *this;
    }
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

constexpr Surface SpriteSet::*kCatalogue[] = {
    &SpriteSet::vojbln, &SpriteSet::vojbld, &SpriteSet::vojbll, &SpriteSet::vojblr,
    &SpriteSet::vojwhn, &SpriteSet::vojwhd, &SpriteSet::vojwhl, &SpriteSet::vojwhr,
    &SpriteSet::voj2bln, &SpriteSet::voj2bld, &SpriteSet::voj2bll, &SpriteSet::voj2blr,
    &SpriteSet::voj2whn, &SpriteSet::voj2whd, &SpriteSet::voj2whl, &SpriteSet::voj2whr,
    &SpriteSet::strelabl, &SpriteSet::strelawh, &SpriteSet::strelabln, &SpriteSet::strelawhn,
};

// Which picture a soldier or shot shows, as a number: 0 none, else its place in the
// catalogue (-1 for a picture from elsewhere).
int pictureIndex(const SpriteSet& set, const Surface* p) {
    if (!p) return 0;
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
        if (&(set.*kCatalogue[i]) == p) return int(i) + 1;
    return -1;
}

std::uint64_t position(const MatchState& st, const Soldier& s) {
    return Hasher().add(s.soldierX).add(s.soldierY).add(s.moveV).add(s.moveH).add(s.facing)
        .add(pictureIndex(st.sprites, s.soldierSprite)).add(pictureIndex(st.sprites, s.soldierMask))
        .value();
}

std::uint64_t shot(const MatchState& st, const Soldier& s) {
    return Hasher().add(s.shotActive).add(s.shotX).add(s.shotY).add(s.shotDir).add(s.shotSpeed)
        .add(pictureIndex(st.sprites, s.shotSprite)).add(pictureIndex(st.sprites, s.shotMask))
        .value();
}

std::uint64_t life(const Soldier& s) {
    return Hasher().add(s.guided).add(s.hasPickup).add(s.dead).add(s.deathTimer).add(s.hasFlag)
        .value();
}

std::uint64_t score(const Soldier& s) { return Hasher().add(s.score).add(s.shotsFired).value(); }

std::uint64_t ammunition(const Soldier& s, const platform::ProgressBar& bar) {
    return Hasher().add(bar.value).add(bar.text).add(s.reloading).value();
}

}  // namespace

const std::array<const char*, kChecksumGroups> kChecksumGroupNames = {
    "blue position", "blue shot", "blue state", "blue score", "blue ammunition",
    "yellow position", "yellow shot", "yellow state", "yellow score", "yellow ammunition",
    "flags", "clouds", "clock and pickup", "random generator", "level and options",
};

std::array<std::uint64_t, kChecksumGroups> checksumGroups(const MatchState& st) {
    std::array<std::uint64_t, kChecksumGroups> g{};
    for (int n : {1, 2}) {
        const Soldier& s = st.player(n);
        const int base = (n - 1) * 5;
        g[base + 0] = position(st, s);
        g[base + 1] = shot(st, s);
        g[base + 2] = life(s);
        g[base + 3] = score(s);
        g[base + 4] = ammunition(s, n == 1 ? st.mnaboje : st.znaboje);
    }
    g[10] = Hasher().add(st.blueFlagX).add(st.blueFlagY).add(st.yellowFlagX).add(st.yellowFlagY)
                .add(st.inBlueZone).add(st.inYellowZone).value();
    g[11] = Hasher().add(st.cloud1X).add(st.cloud2X).add(st.cloud3X).add(st.cloud1Y)
                .add(st.cloud2Y).add(st.cloud3Y).value();
    g[12] = Hasher().add(st.secondsLeft).add(st.matchOver).add(st.pickupShown)
                .add(st.soldierSpeed).value();
    g[13] = Hasher().add(st.random.state()).value();
    Hasher level;
    level.add(st.objectCount).add(st.options.sniper).add(st.options.ctf).add(st.options.guided)
        .add(st.options.clouds).add(st.options.level).add(st.options.timeLimit);
    // Entries above the level's count keep whatever an earlier level left there, and no
    // rule reads them.
    for (int i = 0; i <= st.objectCount && i < kObjectCapacity; ++i) {
        const LevelObject& o = st.objects[i];
        level.add(o.width).add(o.height).add(o.top).add(o.left).add(o.tag);
    }
    g[14] = level.value();
    return g;
}

std::uint64_t checksumOf(const MatchState& st) {
    Hasher all;
    for (std::uint64_t g : checksumGroups(st)) all.add(g);
    return all.value();
}

}  // namespace match
