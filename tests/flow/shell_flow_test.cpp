// The shell's screens driven headless through clicks and keys at their painted places:
// start-up, the menu's pointer and quitting, settings (the limit check, Escape, saving,
// the music file), help pages, game selection, and a whole round from the menu through a
// match to the results and back; the shell started at a match or at a replay instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "play/game_screen.h"
#include "match/geometry.h"
#include "replay/replay_verify.h"
#include "platform/headless/headless_backend.h"
#include "platform/sound.h"
#include "toolkit/toolkit.h"
#include "shell/direct_start.h"
#include "shell/help_screen.h"
#include "shell/main_menu.h"
#include "shell/replay_commands.h"
#include "shell/results_screen.h"
#include "shell/selection_screen.h"
#include "shell/settings_screen.h"
#include "shell/shell.h"
#include "support/recording_sound.h"

namespace fs = std::filesystem;
using tk::vk::Escape;

namespace {

// A program folder of its own for each test, with copies of the run-time folders, so no
// test ever touches the real game.ini.
class ShellFlow : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("kelove_shell_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "data");
        for (const char* sub : {"data", "gfx"}) {
            fs::path src = fs::path(KELOVE_SOURCE_DIR) / sub;
            if (fs::exists(src))
                fs::copy(src, folder / sub,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        fs::remove(ini());
        auto device = std::make_unique<testing_support::RecordingSoundDevice>();
        sound = device.get();
        platform::setSoundDevice(std::move(device));
    }
    void TearDown() override {
        shell.reset();
        fs::remove_all(folder);
    }

    fs::path ini() const { return folder / "data" / "game.ini"; }
    void writeIni(const std::string& text) { std::ofstream(ini()) << text; }
    std::string readIni() const {
        std::ifstream in(ini());
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        std::erase(text, '\r');
        return text;
    }

    void startGame() {
        shell = std::make_unique<shell::Shell>(folder.string());
        shell->start();
        session.settle();
    }
    void restartGame() {
        shell.reset();
        startGame();
    }
    // Positions as the screens were designed; the board lies centred on the screen.
    void click(int x, int y) {
        session.click(x + shell::kBoardShiftX, y + shell::kBoardShiftY);
        session.settle();
    }
    void key(int vk) {
        session.key(vk);
        session.settle();
    }
    tk::Window* top() const { return tk::app().topWindow(); }
    // The limit box: a click puts the caret in it, Ctrl+A selects what is there.
    void typeLimit(const std::string& text) {
        session.click(360 + shell::kBoardShiftX, 478 + shell::kBoardShiftY).keyDown('A', false, true).keyUp('A', false, true);
        if (!text.empty()) session.typeText(text);
        else session.key(tk::vk::Back);
        session.settle();
    }

    headless::Session session;
    testing_support::RecordingSoundDevice* sound = nullptr;
    fs::path folder;
    std::unique_ptr<shell::Shell> shell;
};

// Points inside the click areas of the painted screens.
constexpr int kNewGame[] = {230, 300}, kSettings[] = {230, 400}, kQuit[] = {330, 590},
              kMenuHelp[] = {784, 600};
constexpr int kSettingsSave[] = {200, 600}, kSettingsHelp[] = {780, 600};
constexpr int kSelBack[] = {200, 600}, kSelStart[] = {260, 600}, kSelHelp[] = {780, 600},
              kPrevLevel[] = {455, 310}, kNextLevel[] = {455, 350};
constexpr int kHelpBack[] = {200, 600}, kHelpStory[] = {270, 276},
              kHelpCredits[] = {270, 324}, kHelpControls[] = {270, 228};

TEST_F(ShellFlow, StartUpReadsTheSettingsAndPreparesDisplayAndSound) {
    writeIni("[nastav]\nzvuk=0\nzvol=30\nhudba=1\nhvol=70\nmraky=0\nlimit=45\n"
             "soubor=/home/hrac/hudba/bitva.mp3\n");
    session.backend.desktopW = 1600;
    session.backend.desktopH = 900;
    startGame();

    shell::MainMenu& menu = shell->menu();
    ASSERT_EQ(top(), &menu);
    EXPECT_EQ(session.backend.caption(), "Kelové");
    EXPECT_EQ(session.backend.logicalWidth(), 1024);
    EXPECT_EQ(session.backend.logicalHeight(), 768);
    EXPECT_EQ(menu.sirka, 1600);
    EXPECT_EQ(menu.vyska, 900);
    EXPECT_TRUE(menu.topmost());
    EXPECT_FALSE(menu.mover.visible);
    EXPECT_EQ(session.backend.lastFrame().at(50, 50), platform::rgb(48, 111, 160));

    shell::SettingsScreen& nastav = shell->settings();
    EXPECT_TRUE(nastav.loaded());
    EXPECT_FALSE(nastav.isVisible());
    EXPECT_EQ(nastav.limit.text, "45");
    EXPECT_EQ(nastav.soubor.caption, "bitva.mp3");
    platform::SoundSettings live = platform::currentSoundSettings();
    EXPECT_FALSE(live.effectsOn);
    EXPECT_TRUE(live.musicOn);
    EXPECT_EQ(live.effectsVolume, 30);
    EXPECT_EQ(live.musicVolume, 70);
    EXPECT_EQ(live.musicPath, "/home/hrac/hudba/bitva.mp3");

    std::vector<int> prepared;
    for (const auto& r : sound->log)
        if (r.op == "init") prepared.push_back(r.channel);
    EXPECT_EQ(prepared, (std::vector<int>{0, 1, 2, 3}));
    // Every effect is decoded once the channels are open, before any match can ask for one.
    ASSERT_EQ(sound->preloaded.size(), 8u);
    EXPECT_NE(sound->preloaded.front().find("SFX/vystrel.mp3"), std::string::npos);
    std::size_t lastInit = 0;
    for (std::size_t i = 0; i < sound->log.size(); ++i)
        if (sound->log[i].op == "init") lastInit = i;
    EXPECT_GT(sound->preloadedAt.front(), lastInit);
}

TEST_F(ShellFlow, PointerMarksTheEntryUnderTheMouse) {
    startGame();
    shell::MainMenu& menu = shell->menu();
    struct Step {
        int x, y;
        bool visible;
        int px, py;
    };
    const Step steps[] = {
        {230, 300, true, 224, 280},  // new game
        {500, 330, true, 224, 280},  // moving within the entry leaves it
        {600, 200, false, 0, 0},     // the background hides it
        {400, 410, true, 302, 379},  // settings
        {100, 100, false, 0, 0},     // outside the picture
        {230, 500, true, 224, 484},  // online play
        {600, 560, false, 0, 0},
        {330, 590, true, 302, 571},  // quit, the last entry
        {784, 600, false, 0, 0},     // the help button shows none
    };
    for (const Step& s : steps) {
        session.moveMouse(s.x + shell::kBoardShiftX, s.y + shell::kBoardShiftY);
        session.settle();
        EXPECT_EQ(menu.mover.visible, s.visible) << s.x << "," << s.y;
        if (s.visible) {
            EXPECT_EQ(menu.mover.rect.x, s.px + shell::kBoardShiftX);
            EXPECT_EQ(menu.mover.rect.y, s.py + shell::kBoardShiftY);
        }
    }
}

TEST_F(ShellFlow, EscapeAsksBeforeQuittingAndOnlyTheQuitEntryRestoresTheDesktop) {
    startGame();
    session.backend.answers.push_back(tk::MsgResult::No);
    key(Escape);
    ASSERT_EQ(session.backend.boxes.size(), 1u);
    const headless::ShownBox& box = session.backend.boxes[0];
    EXPECT_EQ(box.text, "Opravdu chcete ukončit Kely ?");
    EXPECT_EQ(box.title, "Kelové - Menu");
    EXPECT_EQ(box.buttons, tk::MsgButtons::YesNo);
    EXPECT_EQ(box.icon, tk::MsgIcon::Question);
    EXPECT_FALSE(tk::app().quitting());
    EXPECT_EQ(top(), &shell->menu());

    session.backend.answers.push_back(tk::MsgResult::Yes);
    key(Escape);
    EXPECT_TRUE(tk::app().quitting());
    EXPECT_EQ(session.backend.logicalWidth(), 1024);

    tk::app().clearQuit();
    restartGame();
    click(kQuit[0], kQuit[1]);
    EXPECT_TRUE(tk::app().quitting());
    EXPECT_EQ(session.backend.logicalWidth(), 1280);
    EXPECT_EQ(session.backend.logicalHeight(), 1024);
}

TEST_F(ShellFlow, InvalidLimitIsRefusedWithTheMessageAndReset) {
    startGame();
    click(kSettings[0], kSettings[1]);
    ASSERT_EQ(top(), &shell->settings());
    EXPECT_EQ(session.backend.caption(), "Kelové - nastavení");
    for (const char* bad : {"0", "", "abc", "1.5", "-3", "00"}) {
        typeLimit(bad);
        click(kSettingsSave[0], kSettingsSave[1]);
        ASSERT_FALSE(session.backend.boxes.empty()) << bad;
        const headless::ShownBox& box = session.backend.boxes.back();
        EXPECT_EQ(box.text, "Chyba, limit musí být celé číslo v rozmezí 1 - 999 !") << bad;
        EXPECT_EQ(box.title, "Kelové - nastavení");
        EXPECT_EQ(box.icon, tk::MsgIcon::Information);
        EXPECT_EQ(shell->settings().limit.text, "160") << bad;
        EXPECT_EQ(top(), &shell->settings()) << bad;
        EXPECT_FALSE(fs::exists(ini())) << bad;
        session.backend.boxes.clear();
    }
    typeLimit("9999");  // the box takes three characters
    EXPECT_EQ(shell->settings().limit.text, "999");
    click(kSettingsSave[0], kSettingsSave[1]);
    EXPECT_TRUE(session.backend.boxes.empty());
    EXPECT_EQ(top(), &shell->menu());
    EXPECT_NE(readIni().find("limit=999"), std::string::npos);
}

// Every way out of the settings keeps what the player changed and saves it: Escape, "?"
// and "uložit a zpět" alike.
TEST_F(ShellFlow, EscapeAndHelpLeaveTheSettingsSavedAsSaveAndBackDoes) {
    startGame();
    click(kSettings[0], kSettings[1]);
    click(300, 300);  // the effects check box
    EXPECT_EQ(shell->settings().zvuk.value, 0);
    typeLimit("45");
    key(Escape);
    EXPECT_EQ(top(), &shell->menu());
    EXPECT_FALSE(platform::currentSoundSettings().effectsOn) << "the change acts at once";

    restartGame();
    EXPECT_EQ(shell->settings().zvuk.value, 0);
    EXPECT_EQ(shell->settings().limit.text, "45");

    click(kSettings[0], kSettings[1]);
    click(220, 305);  // the painted "Zvuky" is part of its check box
    EXPECT_EQ(shell->settings().zvuk.value, 1);
    typeLimit("90");
    click(kSettingsHelp[0], kSettingsHelp[1]);
    EXPECT_EQ(top(), &shell->help());
    restartGame();
    EXPECT_EQ(shell->settings().zvuk.value, 1);
    EXPECT_EQ(shell->settings().limit.text, "90");

    // A limit that is not valid stops Escape as it stops the save button, with its message.
    click(kSettings[0], kSettings[1]);
    typeLimit("0");
    key(Escape);
    EXPECT_EQ(top(), &shell->settings());
    EXPECT_EQ(shell->settings().limit.text, "160");
}

TEST_F(ShellFlow, VolumeBarActsOnTheNextSoundBeforeSaving) {
    startGame();
    click(kSettings[0], kSettings[1]);
    shell::SettingsScreen& nastav = shell->settings();
    // Right of the thumb: a page up.
    session.click(nastav.Bar1.rect.x + nastav.Bar1.rect.w - 3, nastav.Bar1.rect.y + 7).settle();
    EXPECT_GT(nastav.Bar1.value, 50);
    sound->log.clear();
    platform::prehraj("vystrel", 0, false);
    ASSERT_GE(sound->log.size(), 2u);
    EXPECT_EQ(sound->log[1].op, "volume");
    EXPECT_EQ(sound->log[1].value, nastav.Bar1.value);
}

// The chooser is drawn in the window: it opens in the folder of the music chosen before,
// lists folders and music files only (Czech names sorted beside their plain letters), and
// is driven by the keys and the mouse like the rest of the game.
TEST_F(ShellFlow, MusicFileIsChosenTickedNamedAndShownWhole) {
    const fs::path music = folder / "Hudba";
    fs::create_directories(music / "Staré");
    for (const char* name : {"Árie.ogg", "Bitva u řeky.mp3", "poznámky.txt", "Cval.WAV"})
        std::ofstream(music / name) << "x";
    startGame();
    click(kSettings[0], kSettings[1]);
    shell::SettingsScreen& nastav = shell->settings();
    nastav.setMusicPath((music / "Árie.ogg").string());
    const std::string path = (music / "Bitva u řeky.mp3").string();

    const int kL[] = {nastav.Command1.rect.x + 10, nastav.Command1.rect.y + 10};
    // Down from "Árie.ogg" to "Bitva u řeky.mp3", and Enter chooses it.
    session.click(kL[0], kL[1]).key(tk::vk::Down).key(tk::vk::Return);
    session.settle();
    EXPECT_EQ(nastav.soubor.tag, path);
    // The file's name, whole, where there is room for it; and music chosen is music on.
    EXPECT_EQ(nastav.soubor.caption, "Bitva u řeky.mp3");
    EXPECT_EQ(nastav.hudba.value, 1);
    EXPECT_TRUE(platform::currentSoundSettings().musicOn);

    // Escape cancels: the choice stays.
    session.click(kL[0], kL[1]).key(Escape);
    session.settle();
    EXPECT_EQ(nastav.soubor.tag, path);
    EXPECT_EQ(top(), &nastav);

    click(450, 373);  // the path label
    ASSERT_EQ(session.backend.boxes.size(), 1u);
    EXPECT_EQ(session.backend.boxes[0].text, path);
    EXPECT_EQ(session.backend.boxes[0].title, "Kelové");
    EXPECT_EQ(session.backend.boxes[0].icon, tk::MsgIcon::None);

    click(kSettingsSave[0], kSettingsSave[1]);
    EXPECT_NE(readIni().find("soubor=" + path), std::string::npos);
}

TEST_F(ShellFlow, PathLabelShowsShortPathsWholeAndLongOnesByTheirEnd) {
    const std::string twenty = "/hudba/abcdefghi.mp3";
    ASSERT_EQ(twenty.size(), 20u);
    EXPECT_EQ(shell::shortenPath(""), "");
    EXPECT_EQ(shell::shortenPath(twenty), twenty);
    EXPECT_EQ(shell::shortenPath("x" + twenty), "...x" + twenty);
    EXPECT_EQ(shell::shortenPath("ab" + twenty), "...b" + twenty);
    // Twenty characters, some of two bytes, are still shown whole.
    EXPECT_EQ(shell::shortenPath("/hudba/žžžžžžžžž.mp3"), "/hudba/žžžžžžžžž.mp3");
}

TEST_F(ShellFlow, HelpReturnsToTheScreenItWasOpenedFromAndKeepsItsPage) {
    startGame();
    click(kSettings[0], kSettings[1]);
    click(kSettingsHelp[0], kSettingsHelp[1]);
    shell::HelpScreen& help = shell->help();
    ASSERT_EQ(top(), &help);
    EXPECT_EQ(session.backend.caption(), "Kelové - nápověda");
    EXPECT_EQ(help.obr.surface().pixels(), help.ovl.surface().pixels()) << "controls first";
    click(kHelpCredits[0], kHelpCredits[1]);
    EXPECT_EQ(help.obr.surface().pixels(), help.kred.surface().pixels());
    click(kHelpBack[0], kHelpBack[1]);
    EXPECT_EQ(top(), &shell->settings());
    EXPECT_FALSE(help.isVisible());
    key(Escape);

    click(kMenuHelp[0], kMenuHelp[1]);
    EXPECT_EQ(help.obr.surface().pixels(), help.kred.surface().pixels()) << "remembered";
    click(kHelpStory[0], kHelpStory[1]);
    EXPECT_EQ(help.obr.surface().pixels(), help.prib.surface().pixels());
    click(kHelpControls[0], kHelpControls[1]);
    EXPECT_EQ(help.obr.surface().pixels(), help.ovl.surface().pixels());
    key(Escape);
    EXPECT_EQ(top(), &shell->menu());

    click(kNewGame[0], kNewGame[1]);
    click(kSelHelp[0], kSelHelp[1]);
    EXPECT_EQ(top(), &help);
    key(Escape);
    EXPECT_EQ(top(), &shell->selection());
}

TEST_F(ShellFlow, ArrowsSwapTheTwoLevels) {
    startGame();
    click(kNewGame[0], kNewGame[1]);
    shell::SelectionScreen& form1 = shell->selection();
    ASSERT_EQ(top(), &form1);
    EXPECT_EQ(session.backend.caption(), "Kelové - výběr hry");
    struct Case {
        const int* arrow;
        int from, to;
        const char* tag;
    };
    const Case cases[] = {{kPrevLevel, 1, 2, "oldfarm"},
                          {kPrevLevel, 2, 1, "icybridge"},
                          {kNextLevel, 1, 2, "oldfarm"},
                          {kNextLevel, 2, 1, "icybridge"}};
    for (const Case& c : cases) {
        ASSERT_EQ(form1.aktkolo, c.from);
        click(c.arrow[0], c.arrow[1]);
        EXPECT_EQ(form1.aktkolo, c.to);
        EXPECT_EQ(form1.Image2.tag, c.tag);
        EXPECT_EQ(form1.Image2.surface().pixels(), form1.kolo[c.to].surface().pixels());
    }
}

// The selection opens with the focus on "start" (the last game again is the likely
// choice); Tab stops once on the mode group, at its chosen mode; the painted names choose.
TEST_F(ShellFlow, SelectionFocusStartsOnStartAndTheModesNamesChoose) {
    writeIni("[posledhra]\nkolo=1\nmod=1\nrstrela=1\n");
    startGame();
    click(kNewGame[0], kNewGame[1]);
    shell::SelectionScreen& form1 = shell->selection();
    ASSERT_TRUE(form1.Option1.value);
    EXPECT_EQ(form1.focus(), &form1.Image4);
    for (int i = 0; i < 4; ++i) key(tk::vk::Tab);  // help, the two level arrows, the modes
    EXPECT_EQ(form1.focus(), &form1.Option1) << "ctf is listed first but not chosen";
    click(330, 492);  // the painted "klasik – rozhodují body"
    EXPECT_TRUE(form1.Option2.value);
    EXPECT_EQ(form1.focus(), &form1.Option2);
    click(300, 530);  // the painted "řízené střely"
    EXPECT_EQ(form1.Check1.value, 0);
    key(Escape);
    click(kNewGame[0], kNewGame[1]);  // the last game again, the focus on start
    EXPECT_TRUE(form1.Option1.value);
    EXPECT_EQ(form1.focus(), &form1.Image4);
}

TEST_F(ShellFlow, EscapeOnSelectionWritesNothingAndForgetsUnstartedChoices) {
    writeIni("[posledhra]\nkolo=2\nmod=3\nrstrela=0\n");
    const std::string before = readIni();
    startGame();
    click(kNewGame[0], kNewGame[1]);
    shell::SelectionScreen& form1 = shell->selection();
    EXPECT_EQ(form1.aktkolo, 2);
    EXPECT_TRUE(form1.Option3.value);
    EXPECT_EQ(form1.Check1.value, 0);

    click(200, 466);  // sniper
    click(200, 530);  // guided shots
    click(kNextLevel[0], kNextLevel[1]);
    EXPECT_EQ(form1.mode(), 1);
    key(Escape);
    EXPECT_EQ(top(), &shell->menu());
    EXPECT_EQ(readIni(), before);

    click(kNewGame[0], kNewGame[1]);
    EXPECT_EQ(form1.aktkolo, 2);
    EXPECT_EQ(form1.mode(), 3);
    EXPECT_EQ(form1.Check1.value, 0);
    click(kSelBack[0], kSelBack[1]);
    EXPECT_EQ(top(), &shell->menu());
    EXPECT_EQ(readIni(), before);
}

TEST_F(ShellFlow, WholeRoundFromTheMenuThroughAMatchAndBack) {
    startGame();
    click(kSettings[0], kSettings[1]);
    typeLimit("2");
    key(Escape);  // saved as the save button does, and the match counts down from it
    click(kNewGame[0], kNewGame[1]);
    click(kNextLevel[0], kNextLevel[1]);
    click(200, 440);  // ctf
    click(200, 530);  // guided shots off
    const std::uint64_t before = session.clock.now();
    click(kSelStart[0], kSelStart[1]);  // the match starts; the event loop runs it
    for (int s = 0; shell->game().loaded() && s < 60; ++s) session.runFor(1000);
    const std::uint64_t played = session.clock.now() - before;
    // The countdown (about 3 s), the limit in the box (2: 3 s), "Konec" (1.5 s).
    EXPECT_GE(played, 7000u);
    EXPECT_LT(played, 9000u) << "the match counts down from the limit in the box";

    shell::ResultsScreen& vysled = shell->results();
    ASSERT_EQ(top(), &vysled);
    EXPECT_EQ(session.backend.caption(), "Kelové - výsledky hry");
    // The match was set up as chosen.
    EXPECT_EQ(shell->game().match.options().level, "oldfarm");
    EXPECT_TRUE(shell->game().match.options().ctf);
    EXPECT_FALSE(shell->game().match.options().guided);
    EXPECT_EQ(shell->game().match.options().timeLimit, 2);
    EXPECT_FALSE(shell->selection().isVisible());
    std::string ini = readIni();
    EXPECT_NE(ini.find("[posledhra]\nkolo=2\nmod=3\nrstrela=0\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("limit=2\n"), std::string::npos) << "Escape saved the limit";

    session.runFor(1000);
    click(200, 600);  // back
    EXPECT_EQ(top(), &shell->menu());
    EXPECT_TRUE(vysled.loaded()) << "the results stay loaded behind the menu";

    // Choices changed and left unstarted are forgotten at the next opening.
    click(kNewGame[0], kNewGame[1]);
    click(200, 466);
    click(kSelBack[0], kSelBack[1]);
    click(kNewGame[0], kNewGame[1]);
    shell::SelectionScreen& form1 = shell->selection();
    EXPECT_EQ(form1.aktkolo, 2);
    EXPECT_EQ(form1.Image2.tag, "oldfarm");
    EXPECT_EQ(form1.mode(), 3);
    EXPECT_EQ(form1.Check1.value, 0);
}

// The computer as the opponent: chosen on the selection screen (its levels shown only
// then), remembered in game.ini, playing yellow through the frame input, so the match it
// played records and replays like any other.
TEST_F(ShellFlow, AMatchAgainstTheComputerIsChosenRememberedAndReplays) {
    startGame();
    click(kSettings[0], kSettings[1]);
    typeLimit("4");
    key(Escape);
    click(kNewGame[0], kNewGame[1]);
    shell::SelectionScreen& form1 = shell->selection();
    EXPECT_TRUE(form1.Option4.value) << "a person by default";
    EXPECT_FALSE(form1.Option8.visible);
    click(536, 531);  // počítač
    ASSERT_TRUE(form1.againstComputer());
    EXPECT_TRUE(form1.Option8.visible);
    click(666, 554);  // těžký
    EXPECT_EQ(form1.difficulty(), 3);
    click(kSelStart[0], kSelStart[1]);
    for (int s = 0; shell->game().loaded() && s < 60; ++s) session.runFor(1000);
    ASSERT_EQ(top(), &shell->results());
    EXPECT_NE(readIni().find("souper=1\nobtiznost=3\n"), std::string::npos) << readIni();

    const match::Soldier& yellow = shell->game().match.state().player(2);
    EXPECT_NE(yellow.soldierX * 1000 + yellow.soldierY, match::kYellowStartX * 1000 + match::kYellowStartY)
        << "the computer walked yellow with no key pressed";
    match::Match again;
    const replay::Verdict v = replay::verifyReplay(shell->game().lastRecording(), folder.string(), again);
    EXPECT_EQ(v.kind, replay::Verdict::Kind::Agrees) << v.reason;

    click(200, 600);  // back to the menu; the next opening shows the computer chosen
    click(kNewGame[0], kNewGame[1]);
    EXPECT_TRUE(form1.againstComputer());
    EXPECT_EQ(form1.difficulty(), 3);
}

TEST_F(ShellFlow, RefusedLevelLeavesThePlayersOnTheSelection) {
    fs::remove(folder / "data" / "icybridge.kel");
    startGame();
    click(kNewGame[0], kNewGame[1]);
    click(kSelStart[0], kSelStart[1]);
    EXPECT_EQ(top(), &shell->selection());
    EXPECT_EQ(session.backend.logicalWidth(), 1024);
    ASSERT_FALSE(session.backend.boxes.empty());
    EXPECT_NE(session.backend.boxes.back().text.find("icybridge"), std::string::npos);
}

// The shell started at a match (--match) or at a replay (--replay): the same screens as
// from the menu, but with no menu behind them, leaving the results ends the program; a
// watched replay's results offer it again.
TEST_F(ShellFlow, AMatchOrAReplayStartedWithoutTheMenusEndsTheProgramFromItsResults) {
    shell = std::make_unique<shell::Shell>(folder.string());
    shell::DirectStart start;
    start.level = "oldfarm", start.mode = "ctf", start.seconds = "2";
    ASSERT_TRUE(shell->startMatch(shell::directSetup(start, folder.string())));
    session.settle();
    EXPECT_EQ(top(), &shell->game());
    for (int s = 0; shell->game().loaded() && s < 60; ++s) session.runFor(1000);
    ASSERT_EQ(top(), &shell->results());
    EXPECT_TRUE(shell->game().match.options().ctf);
    session.runFor(1000);
    click(200, 600);  // back: there is no menu to go back to
    EXPECT_TRUE(tk::app().quitting());
    tk::app().clearQuit();

    std::optional<replay::Replay> r =
        shell::readReplayToWatch(std::string(KELOVE_SOURCE_DIR) + "/tests/replays/oldfarm_classic.kelrep");
    ASSERT_TRUE(r);
    EXPECT_FALSE(shell::readReplayToWatch((folder / "nic.kelrep").string()));
    shell = std::make_unique<shell::Shell>(folder.string());
    ASSERT_TRUE(shell->startReplay(std::move(*r)));
    session.settle();
    EXPECT_EQ(top(), &shell->game());
    for (int s = 0; shell->game().loaded() && s < 400; ++s) session.runFor(1000);
    ASSERT_EQ(top(), &shell->results());
    EXPECT_TRUE(shell->results().replayAgain);
    EXPECT_TRUE(shell->results().onReplay);
    session.runFor(1000);
    click(200, 600);
    EXPECT_TRUE(tk::app().quitting());
    tk::app().clearQuit();
}

}  // namespace
