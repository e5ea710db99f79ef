/*
 * Owns every screen, each made on the first call of its accessor and kept until the shell ends.
 * Each start path calls begin, which reads the key bindings and hooks the app's device and press
 * callbacks; the destructor unhooks them only if begin ran. The game screen and its MatchFlow are
 * made together. The results screen always links to help, and links to the menu only once start
 * has run.
 */
#include "shell/shell.h"

#include "play/game_screen.h"
#include "platform/sound.h"
#include "shell/config_file.h"
#include "shell/controls_screen.h"
#include "shell/help_screen.h"
#include "shell/main_menu.h"
#include "shell/match_flow.h"
#include "shell/online_screen.h"
#include "shell/results_screen.h"
#include "shell/selection_screen.h"
#include "shell/settings_screen.h"

namespace shell {

Shell::Shell(std::string programFolder)
    : Shell(programFolder, shell::configPath(programFolder)) {}

Shell::Shell(std::string programFolder, std::string configPath)
    : folder_(std::move(programFolder)), configPath_(std::move(configPath)) {}

Shell::~Shell() {
    // The hooks reach this shell and its router, and the sound source is its settings screen, so
    // all are cleared before these die.
    if (started_) {
        platform::setSoundSettingsSource(nullptr);
        tk::app().onDeviceChange = nullptr;
        tk::app().onPress = nullptr;
    }
}

std::string Shell::configPath() const { return configPath_; }

MainMenu& Shell::menu() {
    if (!menu_) menu_ = std::make_unique<MainMenu>(*this);
    return *menu_;
}

SelectionScreen& Shell::selection() {
    if (!selection_) selection_ = std::make_unique<SelectionScreen>(*this);
    return *selection_;
}

SettingsScreen& Shell::settings() {
    if (!settings_) settings_ = std::make_unique<SettingsScreen>(*this);
    return *settings_;
}

HelpScreen& Shell::help() {
    if (!help_) help_ = std::make_unique<HelpScreen>(*this);
    return *help_;
}

OnlineScreen& Shell::online() {
    if (!online_) online_ = std::make_unique<OnlineScreen>(*this);
    return *online_;
}

ResultsScreen& Shell::results() {
    if (!results_) {
        results_ = std::make_unique<ResultsScreen>();
        wireResults();
    }
    return *results_;
}

std::function<void(const tk::InputEvent&)> trackControllers(play::InputRouter& router,
                                                            std::function<void()> changed) {
    // Controllers come and go whatever screen is up; the router keeps the list (the game
    // screen lets go of a removed controller's actions itself, before this).
    return [&router, changed](const tk::InputEvent& e) {
        play::RoutedInput ignored;
        if (e.kind == tk::InputEvent::Kind::ControllerAdded)
            router.controllerAdded(e.device, e.guid, e.text);
        else
            router.controllerRemoved(e.device, ignored);
        if (changed) changed();
    };
}

ControlsScreen& Shell::controls() {
    if (!controls_) controls_ = std::make_unique<ControlsScreen>(*this);
    return *controls_;
}

void Shell::controlsChanged() {
    // Screens not yet made are skipped.
    if (help_) help_->refreshKeys();
    if (controls_) controls_->refresh();
}

play::GameScreen& Shell::game() {
    if (!game_) {
        game_ = std::make_unique<play::GameScreen>();
        game_->programFolder = folder_;
        game_->pacing = pacing;
        game_->useInput(router_);
        flow_ = std::make_unique<MatchFlow>(results(), *game_,
                                            replaysFolder.empty() ? folder_ + "/replays" : replaysFolder);
    }
    return *game_;
}

MatchFlow& Shell::matchFlow() {
    // Called for its effect alone: flow_ is made only inside game().
    game();  // the flow comes with the game screen, on its first use
    return *flow_;
}

// Help comes back to the results from any start; back goes to the menu only when there
// is one to go to.
void Shell::wireResults() {
    results_->helpScreen = [this]() -> tk::Window& { return help(); };
    if (atMenu_) results_->menuScreen = [this]() -> tk::Window& { return menu(); };
}

void Shell::begin() {
    // router_ was built on bindings_, so the bindings read here are the ones it routes by.
    bindings_ = readControls(configPath());
    tk::app().onDeviceChange = trackControllers(router_, [this] {
        if (controls_) controls_->refresh();
    });
    tk::app().onPress = [] { platform::menuClick(); };
    started_ = true;
}

void Shell::start() {
    begin();
    atMenu_ = true;
    // A results screen made before start lacks the menu link, since atMenu_ was false when it was
    // wired.
    if (results_) wireResults();
    // Creates the settings screen if needed, so the sounds follow its controls from the menu on.
    platform::setSoundSettingsSource(&settings());
    menu().show();
}

bool Shell::startMatch(const play::MatchSetup& setup) {
    begin();
    platform::prepareChannels();  // as the main menu does at start-up
    return game().restart(setup);
}

bool Shell::startReplay(replay::Replay recording) {
    begin();
    platform::prepareChannels();
    // Held by the shell, so the recording outlives this call for a later replay.
    watched_ = std::move(recording);
    return matchFlow().watch(*watched_);
}

}  // namespace shell
