// The shell: every screen of the game (main menu, game selection, settings, help, online,
// controls, results, the game screen), each created on first use and then only shown and
// hidden, owned here and nowhere else. One Shell lives for the whole run, inside the
// platform's session, and starts it one of three ways: at the main menu, at a match
// without the menus (--match) or at a watched replay (--replay). Tests make their own.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "play/input_router.h"
#include "play/key_bindings.h"
#include "play/game_screen.h"
#include "replay/replay.h"

namespace play { class GameScreen; }
namespace tk { struct InputEvent; }
namespace shell {

class MainMenu;
class ResultsScreen;
class SelectionScreen;
class SettingsScreen;
class HelpScreen;
class ControlsScreen;
class MatchFlow;
class OnlineScreen;

class Shell {
public:
    // programFolder holds data/ (the levels) and gfx/; configPath is game.ini. A portable
    // copy keeps game.ini in programFolder's data/, which the one-argument form assumes.
    explicit Shell(std::string programFolder);
    Shell(std::string programFolder, std::string configPath);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    const std::string& programFolder() const { return folder_; }
    std::string configPath() const;

    MainMenu& menu();              // Form2
    SelectionScreen& selection();  // Form1
    SettingsScreen& settings();    // nastav
    HelpScreen& help();            // Form3
    OnlineScreen& online();        // "Hra po síti": host or join
    ControlsScreen& controls();    // "Ovládání", opened from the settings
    ResultsScreen& results();      // vysled
    play::GameScreen& game();     // level1
    MatchFlow& matchFlow();        // saves recordings, shows results, plays replays back

    // Where the recordings of matches go; empty: replays/ beside data/.
    std::string replaysFolder;
    // The frame pacing the game screen gets (the developers' switches).
    play::Pacing pacing;

    // The keys and controllers in force (read from game.ini at start), and the router that
    // turns the devices' events into the players' actions. Both live as long as the shell,
    // so the order in which controllers were connected is kept across matches.
    play::KeyBindings& bindings() { return bindings_; }
    play::InputRouter& router() { return router_; }
    const play::InputRouter& router() const { return router_; }
    // The bindings changed: the screens that show them draw them again.
    void controlsChanged();

    // Each start reads the key bindings, listens for controllers and makes the menus'
    // presses heard; then:
    // the main menu, which the results go back to;
    void start();
    // a match without the menus: leaving its results ends the program. False when the
    // level was refused.
    [[nodiscard]] bool startMatch(const play::MatchSetup& setup);
    // a recorded match watched in the game screen, then its results, which offer to watch
    // it again; leaving them ends the program. False when it cannot be shown here.
    [[nodiscard]] bool startReplay(replay::Replay recording);

private:
    std::string folder_;
    std::string configPath_;
    // Before the screens: the game screen holds the router, so it must outlive them.
    play::KeyBindings bindings_;
    play::InputRouter router_{bindings_};
    std::unique_ptr<MainMenu> menu_;
    std::unique_ptr<SelectionScreen> selection_;
    std::unique_ptr<SettingsScreen> settings_;
    std::unique_ptr<HelpScreen> help_;
    std::unique_ptr<OnlineScreen> online_;
    std::unique_ptr<ControlsScreen> controls_;
    std::unique_ptr<ResultsScreen> results_;
    std::unique_ptr<play::GameScreen> game_;
    std::unique_ptr<MatchFlow> flow_;
    std::optional<replay::Replay> watched_;  // the replay startReplay shows, kept for "Přehrát znovu"
    bool started_ = false;
    bool atMenu_ = false;  // started at the main menu: the results go back to it

    void begin();
    void wireResults();
};

// Keeps a router's list of controllers as they are connected and removed (for
// tk::App::onDeviceChange); `changed` runs after each.
std::function<void(const tk::InputEvent&)> trackControllers(play::InputRouter& router,
                                                            std::function<void()> changed = {});

}  // namespace shell
