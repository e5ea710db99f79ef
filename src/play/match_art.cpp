/*
 * Loads every sprite the match draws into its own Surface field of a MatchArt, which is returned
 * by value. The catalogue pairs each name with the field it fills, and each picture is read from
 * the embedded file sprites/<name>.png. Adding a sprite takes a field in MatchArt and an entry in
 * the catalogue.
 */
#include "play/match_art.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/picture.h"
#include "toolkit/assets.h"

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
        // An empty surface counts as a failed decode. The first failure throws at once, so no
        // partly filled MatchArt is ever returned.
        if (surface->empty())
            throw std::runtime_error("the match picture " + file +
                                     " could not be decoded (are the picture services installed?)");
    }
    return p;
}

}  // namespace play
