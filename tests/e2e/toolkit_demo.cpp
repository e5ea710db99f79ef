// A small program of the real toolkit on SDL for the end-to-end test: a 800 x 600 screen
// with a click area, a text box, a progress bar, a coloured picture and a label, a second
// window that takes Tab as a key, a question box and the file dialog. Everything it
// receives is written, one line each, to the log file named on the command line.
#include <cstdio>
#include <string>

#include "toolkit/display.h"
#include "toolkit/startup.h"
#include "toolkit/toolkit.h"

namespace {

FILE* logFile = nullptr;

void note(const std::string& line) {
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

const char* answerName(tk::MsgResult r) {
    return r == tk::MsgResult::Yes ? "Yes" : r == tk::MsgResult::No ? "No" : "Ok";
}

struct Demo {
    tk::Window main{"Kelové - ukázka", 800, 600};
    tk::Window game{"Kelové - hra", 800, 600};
    tk::Picture area, green;
    tk::TextBox box;
    tk::ProgressBarControl bar;
    tk::Label label;
    tk::Timer ready;

    Demo() {
        main.backColour = platform::rgb(48, 111, 160);
        main.add(area, {50, 50, 100, 60}, "area");
        area.onClick = [] { note("click area"); };
        main.add(green, {600, 400, 100, 100}, "green");
        green.setPicture(tk::Surface(100, 100, platform::rgb(0, 200, 0)));
        main.add(box, {50, 200, 200, 24}, "box");
        box.maxLength = 10;
        box.onChange = [this] { note("text " + box.text); };
        main.add(bar, {300, 300, 200, 30}, "bar");
        bar.bar().value = 50;
        bar.bar().text = "nabíjím";
        main.add(label, {300, 200, 400, 24}, "label");
        label.caption = "Příliš žluťoučký kůň úpěl ďábelské ódy";
        label.foreColour = platform::rgb(255, 255, 255);
        label.font = {platform::FontFace::Ui, 14};
        main.onKeyDown = [this](const tk::KeyEvent& e) { return mainKey(e); };

        game.backColour = platform::rgb(0, 0, 0);
        game.wantsTab = true;
        game.onKeyDown = [this](const tk::KeyEvent& e) {
            note("game key " + std::to_string(e.keyCode));
            if (e.keyCode == tk::vk::Escape) {
                main.show();
                game.hide();
                platform::navrch(main);
            }
            return true;
        };
        // Tells the script that the event loop runs.
        main.add(ready, 200, true, "ready");
        ready.onTimer = [this] {
            ready.setEnabled(false);
            note("ready");
        };
    }

    bool mainKey(const tk::KeyEvent& e) {
        switch (e.keyCode) {
        case 'G':
            game.show();
            platform::navrch(game);
            note("game shown");
            return true;
        case 'Q': {
            auto r = tk::app().messageBox("Opravdu chcete ukončit Kely ?", "Kelové - Menu",
                                          tk::MsgButtons::YesNo, tk::MsgIcon::Question);
            note(std::string("answer ") + answerName(r));
            return true;
        }
        case 'X': tk::app().quit(); return true;
        default: return false;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: toolkit_demo LOGFILE [--windowed]\n");
        return 2;
    }
    logFile = std::fopen(argv[1], "w");
    if (!logFile) return 2;
    platform::SdlSession session(argc, argv);
    if (!session.ok()) {
        std::fprintf(stderr, "%s\n", session.error().c_str());
        return 1;
    }
    Demo demo;
    demo.main.show();
    platform::navrch(demo.main);
    platform::rozliseni(800, 600);
    note("screen " + std::to_string(platform::screenWidth()) + "x" +
         std::to_string(platform::screenHeight()));
    tk::app().run();
    note("quit");
    std::fclose(logFile);
    return 0;
}
