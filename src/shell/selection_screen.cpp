/*
 * The level, mode and opponent choice before a local match. build adds every control in design
 * positions and moves them all onto the board in one step. aktkolo (1 or 2) picks one of the
 * hidden kolo pictures, whose picture and tag are copied into Image2, and that tag names the level
 * file start opens. fill puts a saved last game back onto the controls. start saves the choice,
 * sets up the game screen and restarts it, coming back here when the level cannot start.
 */
#include "shell/selection_screen.h"

#include "platform/file_names.h"

#include <cstdio>

#include "play/game_screen.h"
#include "platform/picture.h"
#include "toolkit/assets.h"
#include "shell/help_screen.h"
#include "shell/main_menu.h"
#include "shell/screen_look.h"
#include "shell/settings_screen.h"
#include "shell/shell.h"

namespace shell {
namespace {
// Each set of option buttons has its own group number.
constexpr int kModeGroup = 1, kOpponentGroup = 2, kDifficultyGroup = 3;
// The texts painted on the screen: white on the blue, headings in the lighter blue.
constexpr platform::Pixel kChoiceText = platform::rgb(255, 255, 255);
constexpr platform::Pixel kHeadingText = platform::rgb(196, 214, 232);
}

SelectionScreen::SelectionScreen(Shell& shell)
    : tk::Window("Kelové - výběr hry", kShellWidth, kShellHeight), shell_(shell) {
    build();
    onLoad = [this] { backColour = kShellColour; };
    onKeyDown = [this](const tk::KeyEvent& e) {
        // Other keys return false and go on unhandled; Escape is taken here.
        if (e.keyCode != tk::vk::Escape) return false;
        back();
        return true;
    };
}

void SelectionScreen::build() {
    setEmbeddedPicture(Image1, "screens/select.png");
    add(Image1, {176, 152, 640, 480}, "Image1");
    add(Image2, {224, 272, 201, 129}, "Image2");
    // Index 0 is unused so that level numbers 1 and 2 index directly.
    const char* const names[] = {"", "icybridge", "oldfarm"};
    for (int i = 1; i <= 2; ++i) {
        setEmbeddedPicture(kolo[i], "screens/kolo" + std::to_string(i) + ".png");
        kolo[i].tag = names[i];
        // The kolo pictures are never shown; they only hold each level's preview and name for
        // Image2.
        kolo[i].visible = false;
        add(kolo[i], {32 + 200 * (i - 1), 16, 201, 129}, "kolo(" + std::to_string(i) + ")");
    }
    add(Image5, {440, 296, 33, 33}, "Image5");
    add(Image6, {440, 336, 33, 33}, "Image6");
    optionFace_ = platform::embeddedPicture("screens/option.png");
    for (auto* o : {&Option3, &Option1, &Option2}) {
        o->group = kModeGroup;
        // The options point into optionFace_, which must outlive them; when the asset is missing
        // they get no picture.
        if (!optionFace_.empty()) o->picture = &optionFace_;
    }
    add(Option3, {184, 432, 49, 17}, "Option3");
    add(Option1, {184, 457, 49, 17}, "Option1");
    add(Option2, {184, 484, 49, 17}, "Option2");
    add(Check1, {184, 524, 49, 13}, "Check1");
    add(Image3, {184, 584, 49, 49}, "Image3");
    add(Image4, {240, 584, 49, 49}, "Image4");
    add(Image7, {752, 576, 65, 57}, "Image7");

    Image5.onClick = [this] { previousLevel(); };
    Image6.onClick = [this] { nextLevel(); };
    Image3.onClick = [this] { back(); };
    Image4.onClick = [this] { start(); };
    Image7.onClick = [this] { switchScreen(shell_.help(), this); };
    buildOpponentChoice();
    // Every control must be added before this, the opponent choice included, or it would stay in
    // design position.
    placeOnBoard(*this, frame);
    showLevel(1);
    // The default is mode 2 with the guided shot on; fill replaces it when a last game is known.
    Option2.choose();
    Check1.value = 1;
}

// Below the flags, in the picture's free corner: "Soupeř" with a person or the computer,
// and beside them, with the computer, its level; drawn as the mode choices are (the round
// mark and the face, the word beside them).
void SelectionScreen::buildOpponentChoice() {
    souperText.caption = "Soupeř";
    souperText.font = platform::Font{platform::FontFace::UiBold, 9};
    souperText.foreColour = kHeadingText;
    add(souperText, {526, 480, 120, 18}, "souperText");
    struct Choice {
        tk::OptionButton* option;
        int group, x, y;
        const char* word;
        const char* name;
    };
    const Choice choices[] = {{&Option4, kOpponentGroup, 530, 500, "hráč", "Option4"},
                              {&Option5, kOpponentGroup, 530, 523, "počítač", "Option5"},
                              {&Option6, kDifficultyGroup, 660, 500, "lehký", "Option6"},
                              {&Option7, kDifficultyGroup, 660, 523, "střední", "Option7"},
                              {&Option8, kDifficultyGroup, 660, 546, "těžký", "Option8"}};
    // The index ties each option to volbaText[i]; showDifficulty counts on 2, 3 and 4 being the
    // difficulty words.
    for (std::size_t i = 0; i < std::size(choices); ++i) {
        const Choice& c = choices[i];
        c.option->group = c.group;
        if (!optionFace_.empty()) c.option->picture = &optionFace_;
        add(*c.option, {c.x, c.y, 49, 17}, c.name);
        // Any change of opponent or difficulty redraws whether the difficulty shows.
        c.option->onChange = [this] { showDifficulty(); };
        tk::Label& word = volbaText[i];
        word.caption = c.word;
        word.font = platform::Font{platform::FontFace::UiBold, 11};
        word.foreColour = kChoiceText;
        // A gap after the face, as the painted mode choices have before their words.
        add(word, {c.x + 56, c.y - 2, 66, 22}, std::string("volbaText(") + std::to_string(i) + ")");
    }
    // The default is a person as opponent, medium difficulty.
    Option4.choose();
    Option7.choose();
    showDifficulty();
}

void SelectionScreen::showDifficulty() {
    for (tk::Control* c : std::initializer_list<tk::Control*>{&Option6, &Option7, &Option8, &volbaText[2],
                                                              &volbaText[3], &volbaText[4]})
        c->visible = Option5.value;
    invalidate();
}

int SelectionScreen::difficulty() const {
    if (Option6.value) return 1;
    if (Option8.value) return 3;
    // Medium whenever neither easy nor hard is chosen.
    return 2;
}

void SelectionScreen::showLevel(int index) {
    aktkolo = static_cast<std::int16_t>(index);
    // The tag is copied even without a picture, so start still finds the level's name.
    if (kolo[index].hasPicture()) Image2.setPicture(kolo[index].surface());
    else Image2.clearPicture();
    Image2.tag = kolo[index].tag;
    invalidate();
}

void SelectionScreen::fill(const LastGame& g) {
    Check1.value = g.rstrela;
    if (g.mod == 1) Option1.choose();
    else if (g.mod == 2) Option2.choose();
    else Option3.choose();
    // Unknown saved values fall back: kolo other than 2 gives 1, mod other than 1 or 2 gives 3,
    // obtiznost other than 1 or 3 gives medium.
    showLevel(g.kolo == 2 ? 2 : 1);
    (g.souper == 1 ? Option5 : Option4).choose();
    (g.obtiznost == 1 ? Option6 : g.obtiznost == 3 ? Option8 : Option7).choose();
    showDifficulty();
}

int SelectionScreen::mode() const {
    if (Option1.value) return 1;
    if (Option2.value) return 2;
    return 3;
}

// The two levels wrap around: previous from 1 gives 2, from 2 gives 1, and nextLevel does the same
// the other way.
void SelectionScreen::previousLevel() { showLevel(aktkolo < 2 ? 2 : aktkolo - 1); }

void SelectionScreen::nextLevel() { showLevel(aktkolo > 1 ? 1 : aktkolo + 1); }

void SelectionScreen::back() { switchScreen(shell_.menu(), this); }

void SelectionScreen::start() {
    play::GameScreen& game = shell_.game();
    // The time limit's text is read from the settings at every start.
    game.cas.caption = shell_.settings().matchLimitText();
    // The choice is saved before the level is tried, so it is kept even when the level fails.
    writeLastGame(shell_.configPath(),
                  LastGame{aktkolo, mode(), Check1.value, againstComputer() ? 1 : 0, difficulty()});
    game.computerOpponent = play::computerLevel(againstComputer(), difficulty());
    hide();
    // The level file is Image2's tag plus ".kel", for example icybridge.kel in the program's level
    // folder.
    std::string path = platform::levelPath(shell_.programFolder(), Image2.tag + ".kel");
    if (!game.restart(path)) {
        // The game screen has told the player what is wrong with the level; the players
        // stay here to choose another.
        std::fprintf(stderr, "kelove: level %s was not started\n", path.c_str());
        // Nothing else to hide: the screen hidden above comes back and is made topmost.
        switchScreen(*this, nullptr);
    }
}

}  // namespace shell
