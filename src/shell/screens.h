// Where the screens find each other. Each screen is created on first use; the main
// program registers a getter for every screen here, so that, for example, the results
// screen can bring up the main menu without the match knowing the shell's classes.
// Tests register only the screens they need.
#pragma once
#include <functional>

namespace tk { class Window; }
namespace play { class GameScreen; }
namespace shell {

class ResultsScreen;

struct Screens {
    std::function<tk::Window&()> mainMenu;   // Form2
    std::function<tk::Window&()> selection;  // Form1
    std::function<tk::Window&()> settings;   // nastav
    std::function<tk::Window&()> help;       // Form3
    std::function<ResultsScreen&()> results;    // vysled
    std::function<play::GameScreen&()> game;   // level1
    std::function<tk::Window&()> controls;      // "Ovládání"
};

Screens& screens();

}  // namespace shell
