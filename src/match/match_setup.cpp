// The match set-up: restart prepares the game screen for a fresh match and runs it.
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "match/game_screen.h"
#include "match/level_loader.h"
#include "match/options.h"
#include "match/shots.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/sound.h"

namespace match {

std::optional<int> wholeNumber(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

int startingSeconds(const std::string& casText) {
    std::optional<int> v = wholeNumber(casText);
    return v && *v >= 1 && *v <= 999 ? *v : 160;
}

bool GameScreen::restart(const std::string& soubor) {
    // The level comes first: a refused level must leave the display, the pointer and the
    // windows exactly as the caller had them.
    std::string folder = programFolder.empty()
                             ? std::filesystem::path(soubor).parent_path().parent_path().string()
                             : programFolder;
    LevelLoadResult level = nacti(state, soubor, folder);
    if (!level.ok) {
        std::fprintf(stderr, "kelove: %s\n", level.message.c_str());
        tk::app().messageBox(level.message, caption, tk::MsgButtons::Ok,
                             tk::MsgIcon::Information);
        return false;
    }
    tk::app().showCursor(false);
    cas.caption = std::to_string(startingSeconds(cas.caption));
    Timer1.setEnabled(true);
    state.pickupShown = false;
    state.soldierSpeed = 3;
    startMusic();
    setUpPlayers();
    state.frameInterval = 20;
    show();
    state.framesThisSecond = 0;
    platform::rozliseni(800, 600);

    state.blueFlagX = 8, state.blueFlagY = 498;
    state.yellowFlagX = 757, state.yellowFlagY = 5;
    platform::randomize();
    state.cloud1X = float(-184 - 1000 * platform::rnd()), state.cloud1Y = 35;
    state.cloud2X = float(-184 - 1000 * platform::rnd()), state.cloud2Y = 210;
    state.cloud3X = float(-184 - 1000 * platform::rnd()), state.cloud3Y = 400;
    if (options::sniperMode()) {
        zlut.caption = "0 %";
        modr.caption = "0 %";
    }
    state.matchOver = false;
    frameLoop();
    return true;
}

void GameScreen::startMusic() {
    platform::SoundSettings s = platform::currentSoundSettings();
    if (!s.musicOn) return;
    platform::SoundDevice& dev = platform::soundDevice();
    dev.openFile(2, s.musicPath);
    dev.setVolume(2, s.musicVolume);
    dev.play(2, true);
}

void GameScreen::setUpPlayers() {
    SpriteSet& sp = state.sprites;
    // Both soldiers are drawn through the yellow silhouettes.
    sp.vojwhd = sp.voj2whd;
    sp.vojwhn = sp.voj2whn;
    sp.vojwhl = sp.voj2whl;
    sp.vojwhr = sp.voj2whr;

    Soldier& blue = state.player(1);
    Soldier& yellow = state.player(2);
    blue.soldierSprite = &sp.vojbld;
    blue.soldierMask = &sp.vojwhd;
    state.soldierH = std::int16_t(sp.vojbld.height());
    state.soldierMaskH = std::int16_t(sp.vojwhd.height());
    state.soldierW = std::int16_t(sp.vojbld.width());
    state.soldierMaskW = std::int16_t(sp.vojwhd.width());
    useVerticalShotPictures(state, 1);
    yellow.soldierSprite = &sp.voj2bln;
    yellow.soldierMask = &sp.voj2whn;
    useVerticalShotPictures(state, 2);

    blue.facing = "down";
    yellow.facing = "up";
    blue.soldierX = 15, blue.soldierY = 10;
    yellow.soldierX = 745, yellow.soldierY = 480;
    for (Soldier* s : {&blue, &yellow}) {
        s->moveV.clear();
        // A key released while another window had the keyboard never reached us: no
        // soldier may start a match walking by himself.
        s->moveH.clear();
        s->shotSpeed = 25;
        s->hasFlag = false;
        s->shotsFired = 0;
        s->score = 0;
        // Left over from the previous match, these would start it unable to fire (the bar
        // is full again but reloading still set), holding a pickup, or half dead.
        s->reloading = false;
        s->hasPickup = false;
        s->guided = false;
        s->deathTimer = 0;
    }
}

}  // namespace match
