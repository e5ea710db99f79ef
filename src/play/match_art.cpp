#include "play/match_art.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/picture.h"
#include "toolkit/assets.h"
#include "play/team_colours.h"

namespace play {

MatchArt loadMatchArt() {
    MatchArt p;
    const std::pair<const char*, Surface*> catalogue[] = {
        {"vojbln", &p.vojbln},     {"vojbld", &p.vojbld},     {"vojbll", &p.vojbll},
        {"vojblr", &p.vojblr},     {"vojwhn", &p.vojwhn},     {"vojwhd", &p.vojwhd},
        {"vojwhl", &p.vojwhl},     {"vojwhr", &p.vojwhr},     {"voj2bln", &p.voj2bln},
        {"voj2bld", &p.voj2bld},   {"voj2bll", &p.voj2bll},   {"voj2blr", &p.voj2blr},
        {"voj2whn", &p.voj2whn},   {"voj2whd", &p.voj2whd},   {"voj2whl", &p.voj2whl},
        {"voj2whr", &p.voj2whr},   {"strelabl", &p.strelabl}, {"strelawh", &p.strelawh},
        {"strelabln", &p.strelabln}, {"strelawhn", &p.strelawhn}, {"hrob", &p.hrob},
        {"hrobm", &p.hrobm},       {"vlajka", &p.vlajka},     {"vlajka2", &p.vlajka2},
        {"vlajkam", &p.vlajkam},   {"plochm", &p.plochm},     {"plochmm", &p.plochmm},
        {"plochaz", &p.plochaz},   {"plochazm", &p.plochazm}, {"zav", &p.zav},
        {"zmask", &p.zmask},       {"rizen", &p.rizen},       {"mrak", &p.mrak},
    };
    for (const auto& [name, surface] : catalogue) {
        const std::string file = std::string("sprites/") + name + ".png";
        *surface = platform::embeddedPicture(file);
        if (surface->empty())
            throw std::runtime_error("the match picture " + file +
                                     " could not be decoded (are the picture services installed?)");
    }
    // Which side lies dead shows at a glance: each grave in its side's colour.
    const Surface painted = p.hrob;
    p.hrob = tintedGrave(painted, kBlueTeam.word);
    p.hrob2 = tintedGrave(painted, kYellowTeam.word);
    return p;
}

Surface tintedGrave(const Surface& grave, platform::Pixel colour) {
    Surface out(grave.width(), grave.height(), 0);
    auto channel = [](platform::Pixel p, int shift) { return int((p >> shift) & 255); };
    for (int y = 0; y < grave.height(); ++y)
        for (int x = 0; x < grave.width(); ++x) {
            const platform::Pixel p = grave.at(x, y);
            const int light = (channel(p, 16) * 30 + channel(p, 8) * 59 + channel(p, 0) * 11) / 100;
            // Lightness 128 gives the colour itself; lighter parts (the cross) go towards white.
            auto tint = [&](int c) {
                const int v = light <= 128 ? c * light / 128
                                           : c + (255 - c) * (light - 128) / 127;
                return std::min(255, v);
            };
            out.set(x, y, platform::rgb(tint(channel(colour, 16)), tint(channel(colour, 8)),
                                        tint(channel(colour, 0))));
        }
    return out;
}

}  // namespace play
