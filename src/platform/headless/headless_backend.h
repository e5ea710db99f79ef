// The toolkit's backend for tests: no window, no audio device, time from a TestClock and
// input from a script, so screens and whole matches run exactly as in the game, only
// without waiting. Session sets all of that up for one test and takes it down again.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "toolkit/toolkit.h"

namespace headless {

struct ShownBox {
    std::string text, title;
    tk::MsgButtons buttons = tk::MsgButtons::Ok;
    tk::MsgIcon icon = tk::MsgIcon::None;
    bool topmostWhileShown = false;  // the game window stayed above the box (a fault)
};

struct Rumble {
    int device = 0;
    double strength = 0;
    int ms = 0;
};

class HeadlessBackend : public tk::Backend {
public:
    // Scripted input: the event becomes available once the clock reaches atTick.
    // Events keep the order they were pushed in among equal ticks.
    void push(const tk::InputEvent& e, std::uint64_t atTick);
    // Feeds back the input of a recorded run at the ticks it arrived at first.
    void replay(const std::vector<tk::DeliveredEvent>& recorded);
    std::size_t pending() const { return script_.size(); }
    bool inputDue() const;  // an event is available now

    // Message boxes are drawn in the window as in the game, answered by the scripted
    // input, when this is set; otherwise they stand aside like a system box and take the
    // answers below, in order (with none left a question is answered No).
    bool drawnBoxes = false;
    std::deque<tk::MsgResult> answers;
    std::vector<ShownBox> boxes;        // every box answered from `answers`, in order
    std::vector<Rumble> rumbles;        // every rumble asked of a controller
    std::vector<int> rumbleDevices;     // the controllers that have a rumble motor

    const tk::Surface& lastFrame() const { return frame_; }
    // Called with every frame presented: a test looks at what a dialog shows while it is up.
    std::function<void(const tk::Surface&)> onPresent;
    int presents() const { return presents_; }
    int logicalWidth() const { return logicalW_; }
    int logicalHeight() const { return logicalH_; }
    bool topmost() const { return topmost_; }
    bool cursorVisible() const { return cursor_; }
    const std::string& caption() const { return caption_; }
    int desktopW = 1280, desktopH = 1024;

    bool pollEvent(tk::InputEvent& e) override;
    void waitEvent(int timeoutMs) override;
    void setLogicalSize(int w, int h) override;
    void present(const tk::Surface& frame) override;
    void setCaption(const std::string& caption) override { caption_ = caption; }
    void setTopmost(bool on) override { topmost_ = on; }
    void showCursor(bool on) override { cursor_ = on; }
    int desktopWidth() override { return desktopW; }
    int desktopHeight() override { return desktopH; }
    bool drawsBoxes() override { return drawnBoxes; }
    tk::MsgResult messageBox(const std::string& text, const std::string& title,
                             tk::MsgButtons buttons, tk::MsgIcon icon) override;
    bool rumble(int device, double strength, int ms) override;

private:
    struct Scripted {
        std::uint64_t tick;
        tk::InputEvent event;
    };
    std::deque<Scripted> script_;
    tk::Surface frame_;
    int presents_ = 0;
    int logicalW_ = 0, logicalH_ = 0;
    bool topmost_ = false, cursor_ = true;
    std::string caption_;
};

// One test's world: a TestClock, the headless backend in tk::app(), a silent sound device.
// Input helpers put events on the script at the script time, which starts at the clock's
// time and moves on with wait().
class Session {
public:
    explicit Session(std::uint64_t startTick = 1000);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    platform::TestClock clock;
    HeadlessBackend backend;

    Session& wait(int ms);  // later input comes ms after the script time
    Session& keyDown(int vk, bool shift = false, bool ctrl = false, bool alt = false);
    Session& keyUp(int vk, bool shift = false, bool ctrl = false, bool alt = false);
    Session& keyRepeat(int vk);
    Session& key(int vk, bool shift = false);  // a press and its release
    Session& typeText(const std::string& utf8);
    Session& moveMouse(int x, int y);
    Session& mouseDown(int x, int y);
    Session& mouseUp(int x, int y);
    Session& click(int x, int y);  // move there, press and release
    Session& focusLost();
    // Game controllers: connected (with a name and SDL's GUID), buttons, axes, removed.
    Session& controllerAdded(int device, const std::string& name, const std::string& guid);
    Session& controllerRemoved(int device);
    Session& button(int device, int button, bool down);
    Session& axis(int device, int axis, int value);
    Session& input(const tk::InputEvent& e) { return push(e); }
    Session& closeWindow();  // the OS window's close button

    // Runs the main loop for ms of test time (or until quit), as App::run would.
    void runFor(int ms);
    // One doEvents pass after another until no scripted input is due now.
    void settle();

    std::uint64_t scriptTick();

private:
    Session& push(tk::InputEvent e);
    std::uint64_t script_ = 0;
};

}  // namespace headless
