// The window and control toolkit every screen of the game is built from: windows with a
// caption, a client size, a background colour and a place in the stacking order; controls
// by kind; timers; the event loop; modal message boxes and dialogs drawn in the window.
//
// All windows share the one OS window: the visible window on top of the stacking order is
// the one drawn and the one that gets the keys. A window composes itself into a Surface
// (background, then its controls in the order they were added) and the backend presents
// that picture scaled to the screen.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/progress_bar.h"
#include "platform/services.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace tk {

using platform::Pixel;
using platform::Rect;
using platform::Surface;

// Key codes are Windows virtual-key codes, which the game's key tables are written in.
// The backends translate their own keys to these.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
              Escape = 27, Space = 32, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
              Down = 40, Delete = 46, A = 65, D = 68, S = 83, W = 87;
constexpr int PageUp = 33, PageDown = 34, Insert = 45, F1 = 112;
}

struct KeyEvent {
    int keyCode = 0;
    bool shift = false, ctrl = false, alt = false;
    bool repeat = false;  // an auto-repeated press of a held key
    int scancode = 0;     // the key's place on the keyboard (toolkit/keys.h); 0: unknown
    // Made by the toolkit from a controller's D-pad, stick or buttons (the focus moves the
    // same way for both); a screen that binds keys leaves these alone.
    bool fromController = false;
};

struct InputEvent;

class Window;

// ---------------------------------------------------------------------------------------
// Controls. A control lives as a member of its screen and is registered with add(); the
// window does not own it. Positions are in the window's client coordinates.

class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();  // leaves its window, whichever of the two goes first

    std::string name;  // for logs and recordings
    Rect rect;         // position and outer size
    bool visible = true;
    bool enabled = true;  // a disabled control raises no events and lets the mouse through
    std::string tag;
    int tabIndex = 0;  // focus order among controls that take the focus
    // A plain control (a click area over the painted art) that takes the focus all the
    // same: the screens list theirs with Window::focusOrder.
    bool focusable = false;
    // Where the window draws the focus, the mouse over the control and its press, for the
    // controls that do not draw them themselves: a rounded frame around it, or a ring
    // around the round button painted in the middle of it.
    enum class Shape { Box, Round } shape = Shape::Box;
    // A caption or picture that is part of another control ("počítač" beside its round
    // mark): the mouse over it and a click on it go to that control.
    Control* partOf = nullptr;
    // Where the marks go when not around the whole click area (a painted round button
    // smaller than its click area); empty: rect. Moves with the control (placeOnBoard).
    Rect markBox{};

    std::function<void()> onClick;
    std::function<void(int x, int y)> onMouseMove;  // control-relative coordinates

    Window* owner() const { return owner_; }
    void invalidate();  // ask for the owning window to be drawn again

    // For the toolkit and for custom controls.
    virtual void paint(Surface& dst, bool focused) {}
    virtual bool takesFocus() const { return focusable; }
    // Enter, Space or a controller's A on the focused control: by default what a click does.
    virtual void activate() {
        if (onClick) onClick();
    }
    // Whether a click or an activation is a press of something (a button, an entry, a
    // choice): such a press is heard (App::onPress). A text box or a slider is not.
    virtual bool pressable() const { return bool(onClick) || takesFocus(); }
    // Whether paint shows the focus, the mouse over it and a press itself; otherwise the
    // window marks them by `shape`.
    virtual bool marksItself() const { return false; }
    // Whether the mouse is over the control now (over it or over a part of it).
    bool hovered() const;
    // Whether the mouse holds it down now, over it.
    bool pressedDown() const;
    // Whether Tab stops here (and a window shown afresh starts here); by default every
    // control that takes the focus.
    virtual bool tabStop() const { return takesFocus(); }
    virtual bool keyDown(const KeyEvent& e) { return false; }  // true: consumed
    virtual void textInput(const std::string& utf8) {}
    virtual void mouseDown(int x, int y) {}  // control-relative
    virtual void mouseDrag(int x, int y) {}  // moves while the button is held
    virtual void mouseUp(int x, int y, bool inside);
    virtual void gotFocus(bool byTab) {}  // byTab: the focus came with the Tab key
    // True when paint sets every pixel of rect: the window need not fill its background there.
    virtual bool opaque() const { return false; }
    // Paints only the part of the control inside `clip` (window coordinates), exactly as
    // paint would there; false when the control cannot (then nothing was painted).
    virtual bool paintPart(Surface& dst, const Rect& clip, bool focused) { return false; }
    // Whether what paint would show differs from what it showed last time. A control that
    // cannot tell says yes, and its window is composed whole.
    virtual bool lookChanged() const { return true; }

    // Takes the focus in its window when it can (visible, enabled, takesFocus()).
    void setFocus();
    bool hasFocus() const;

private:
    friend class Window;
    Window* owner_ = nullptr;
    bool paintedVisible_ = false;  // whether the window's last paint showed it
};

// A picture control. With a border the drawing area is the outer size less a one-pixel
// frame on every side (the play surface is 801 x 535 outer, 799 x 533 inner). Without a
// picture and without a border it is an invisible click area.
class Picture : public Control {
public:
    bool border = false;
    Pixel borderColour = platform::rgb(0, 0, 0);

    void setPicture(const Surface& s);  // copies; the control keeps the picture
    void clearPicture();
    bool hasPicture() const { return has_; }
    Surface& surface();  // the picture itself, drawn on directly (inner size)
    // The same picture, for a drawer that tells the App itself which parts it changed
    // (App::present with rectangles): the window is not invalidated.
    Surface& drawSurface();
    const Surface& surface() const { return pic_; }
    int innerWidth() const { return border ? rect.w - 2 : rect.w; }
    int innerHeight() const { return border ? rect.h - 2 : rect.h; }

    void paint(Surface& dst, bool focused) override;
    bool opaque() const override;
    bool paintPart(Surface& dst, const Rect& clip, bool focused) override;
    bool lookChanged() const override;

private:
    struct Look {
        Rect rect;
        bool border, has;
        Pixel borderColour;
        std::uint64_t generation;
        bool operator==(const Look& o) const = default;
    };
    Look look() const { return {rect, border, has_, borderColour, generation_}; }
    // Without a picture, surface() gives a black picture of the inner size.
    Surface pic_;
    bool has_ = false;
    std::uint64_t generation_ = 0;  // counts pictures set and hands-on drawing
    Look painted_{};
};

class Label : public Control {
public:
    std::string caption;
    platform::Font font;
    Pixel foreColour = platform::rgb(0, 0, 0);
    Pixel backColour = platform::rgb(255, 255, 255);
    bool transparent = true;  // no background of its own
    platform::Align align = platform::Align::Left;
    void paint(Surface& dst, bool focused) override;
    bool lookChanged() const override;

private:
    struct Look {
        std::string caption;
        Rect rect;
        platform::Font font;
        Pixel foreColour, backColour;
        bool transparent;
        platform::Align align;
        bool operator==(const Look& o) const = default;
    };
    Look look() const { return {caption, rect, font, foreColour, backColour, transparent, align}; }
    Look painted_{};
};

class CheckBox : public Control {
public:
    int value = 0;  // 0 off, 1 on
    std::string caption;
    platform::Font font;
    Pixel foreColour = platform::rgb(0, 0, 0);
    std::function<void()> onChange;
    bool takesFocus() const override { return true; }
    bool marksItself() const override { return true; }
    bool keyDown(const KeyEvent& e) override;  // Space toggles
    void activate() override { mouseUp(0, 0, true); }
    void mouseUp(int x, int y, bool inside) override;
    void paint(Surface& dst, bool focused) override;
};

// Option buttons with the same group number in one window form one group: choosing one
// clears the others.
class OptionButton : public Control {
public:
    bool value = false;
    int group = 0;
    std::string caption;
    const Surface* picture = nullptr;  // optional face drawn beside the round mark
    std::function<void()> onChange;
    // Sets this one and clears the rest of its group; a focus inside the group moves here,
    // so the focus mark never sits on an option that is not the choice.
    void choose();
    bool takesFocus() const override { return true; }
    bool marksItself() const override { return true; }
    void activate() override { mouseUp(0, 0, true); }
    // A group is one Tab stop, its chosen option (any option while none is chosen).
    bool tabStop() const override;
    bool keyDown(const KeyEvent& e) override;
    void mouseUp(int x, int y, bool inside) override;
    void paint(Surface& dst, bool focused) override;
};

class HScrollBar : public Control {
public:
    int min = 0, max = 100, value = 0;
    int smallChange = 1, largeChange = 10;
    std::function<void()> onChange;
    void setValue(int v);  // clamped to min..max; onChange when it moved
    bool takesFocus() const override { return true; }
    bool marksItself() const override { return true; }
    bool pressable() const override { return false; }
    bool keyDown(const KeyEvent& e) override;  // arrows, Page Up/Down, Home, End
    void mouseDown(int x, int y) override;
    void mouseDrag(int x, int y) override;
    void mouseUp(int x, int y, bool inside) override;
    void paint(Surface& dst, bool focused) override;

private:
    int grab_ = -1;  // where on the knob the mouse holds it; -1: not dragging
};

class TextBox : public Control {
public:
    std::string text;    // UTF-8
    int maxLength = 0;   // in characters; 0 means no limit
    int selStart = 0, selLength = 0;  // in characters
    platform::Font font;
    std::function<void()> onChange;
    // Enter (or a controller's A) in the field: what the form does with what was typed.
    std::function<void()> onEnter;
    void setText(const std::string& t);  // cut to maxLength, caret at the end
    bool takesFocus() const override { return true; }
    bool marksItself() const override { return true; }
    bool pressable() const override { return false; }
    void activate() override {
        if (onEnter) onEnter();
    }
    // Caret keys, Back, Delete, Ctrl+A. Up and Down, and a controller's D-pad (it cannot
    // type), leave the field to the focus; Left and Right move the caret.
    bool keyDown(const KeyEvent& e) override;
    void textInput(const std::string& utf8) override;
    void mouseDown(int x, int y) override;
    void mouseDrag(int x, int y) override;
    void gotFocus(bool byTab) override;  // Tab selects the whole text
    void paint(Surface& dst, bool focused) override;

private:
    int anchor_ = 0;  // the fixed end of a selection made with Shift or the mouse
    int charAt(int x) const;
    void replaceSelection(const std::string& utf8);
    void select(int anchor, int caret);
};

class PushButton : public Control {
public:
    std::string caption;
    platform::Font font{platform::FontFace::UiBold, 9};
    bool takesFocus() const override { return true; }
    bool marksItself() const override { return true; }
    bool keyDown(const KeyEvent& e) override;  // Space and Enter press it
    void mouseDown(int x, int y) override;
    void mouseDrag(int x, int y) override;
    void mouseUp(int x, int y, bool inside) override;
    void paint(Surface& dst, bool focused) override;

private:
    bool down_ = false;  // drawn pressed while the mouse holds it
};

class Line : public Control {
public:
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pixel colour = platform::rgb(0, 0, 0);
    Line() { enabled = false; }
    void paint(Surface& dst, bool focused) override;
};

// A progress bar control shows a ProgressBar model, which may live elsewhere (the match
// state holds the ammunition bars); by default it shows its own.
class ProgressBarControl : public Control {
public:
    platform::ProgressBar own;
    platform::ProgressBar* model = &own;
    platform::ProgressBar& bar() { return *model; }
    void paint(Surface& dst, bool focused) override;
    bool lookChanged() const override;

private:
    platform::ProgressBar painted_;  // the model as last painted
    Rect paintedRect_{};
    bool paintedModel_ = false;
};

// A timer fires at the first pass of the event loop at or after its due time, once; periods
// missed meanwhile are not made up. It runs only while its window is loaded.
class Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();
    std::string name;
    int interval = 0;  // milliseconds
    std::function<void()> onTimer;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);  // switching on (again) restarts the period
    // The period in progress ends `ms` later (a paused game's clocks keep their phase).
    void postpone(std::uint64_t ms) {
        if (enabled_) due_ += ms;
    }

private:
    friend class Window;
    friend class App;
    Window* owner_ = nullptr;
    bool enabled_ = false;
    std::uint64_t due_ = 0;
};

// ---------------------------------------------------------------------------------------

class Window {
public:
    Window(std::string caption, int clientWidth, int clientHeight);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::string caption;
    int clientWidth, clientHeight;
    Pixel backColour = platform::rgb(212, 208, 200);
    bool wantsTab = false;  // Tab reaches onKeyDown instead of moving the focus
    // The window presents each of its frames itself with App::present() (the game screen
    // does, once per frame); doEvents then never draws it on its own.
    bool presentsItself = false;
    // Such a window may spend the wait until its next frame itself (online play answers
    // the other machine's packets as they arrive rather than at the next frame); without
    // it the loop sleeps. Called with the tick count the wait ends at.
    std::function<void(std::uint64_t due)> idleUntil;

    // Events of the window itself. Keys go to the window first (the game's screens all
    // listen to Escape whatever control has the focus); when onKeyDown returns true the
    // focused control does not see the key.
    std::function<void()> onLoad;
    std::function<void()> onUnload;
    std::function<bool(const KeyEvent&)> onKeyDown;
    std::function<void(const KeyEvent&)> onKeyUp;
    std::function<void(int x, int y)> onMouseMove;  // over no control
    std::function<void()> onFocusLost;              // the OS window lost the keyboard
    // The OS window's close button (or the system) asks the program to end, while this
    // window is on top; the event loop ends after it.
    std::function<void()> onClose;
    // Game-controller events (InputEvent's Controller kinds) while this window is on top;
    // true: taken. Without a handler, or when it returns false, B and Back are Escape.
    std::function<bool(const InputEvent&)> onController;
    // Back: Escape, a controller's B or Back (the screens' back buttons do the same).
    std::function<void()> onBack;
    // A controller's Start where the screen has something to start; elsewhere Start
    // presses the focused control as A does.
    std::function<void()> onStart;

    void add(Control& c, Rect r, std::string name = {});
    void add(Line& l, int x1, int y1, int x2, int y2, std::string name = {});
    void add(Timer& t, int interval, bool enabled, std::string name = {});

    void load();    // runs onLoad once until unloaded; starts enabled timers
    void unload();  // hides, stops every timer, runs onUnload; a later load runs onLoad again
    void show();    // loads if needed, makes visible, brings it to the front of its band
    void hide();
    bool loaded() const { return loaded_; }
    bool isVisible() const { return visible_; }
    bool topmost() const { return topmost_; }

    Control* focus() const { return focus_; }
    void setFocus(Control* c);
    // The controls that take the focus, in the order Tab visits them (plain click areas
    // among them take the focus from here on); the window's other focusable controls
    // follow in the order they were added. The arrow keys, the D-pad and the stick move
    // the focus to the nearest of them in their direction.
    void focusOrder(std::initializer_list<Control*> order);
    // Moves the focus to the nearest focusable control in a direction (an arrow's key
    // code); false when there is none that way.
    bool moveFocusToward(int arrowKey);
    Control* hoveredControl() const { return hovered_; }
    void invalidate() { dirty_ = true; }
    const std::vector<Control*>& controls() const { return controls_; }
    const std::vector<Timer*>& timers() const { return timers_; }

    // Input routed by the App; tests and the App call these with client coordinates.
    // keyDown: true when the window itself took the key (its handler, or Tab moving focus).
    bool keyDown(const KeyEvent& e);
    void keyUp(const KeyEvent& e);
    void textInput(const std::string& utf8);
    void mouseMove(int x, int y);
    void mouseDown(int x, int y);
    void mouseUp(int x, int y);
    void controller(const InputEvent& e);
    Control* controlAt(int x, int y) const;  // topmost visible, enabled control there

    // Composes the client area: background colour, then every visible control.
    void paint(Surface& dst);
    // Composes only the part inside `clip`; false when a control there cannot paint a part
    // (the caller then composes the whole window).
    bool paintPart(Surface& dst, const Rect& clip);
    // Whether a paint now would show anything else than the last one did.
    bool lookChanged() const;

    // Where the client area lies on the screen: (0, 0) for the screens, the middle of the
    // screen for a dialog (toolkit_dialog.h), which is drawn over the window beneath it.
    int screenX = 0, screenY = 0;
    virtual bool isDialog() const { return false; }

private:
    friend class App;
    friend class Control;
    friend class Timer;
    void moveFocus(bool backwards);
    void fillBackground(Surface& dst);
    std::vector<Control*> tabOrder() const;
    bool navigate(const KeyEvent& e);
    void paintMarks(Surface& dst);
    Rect marksArea() const;
    void pressed(Control& c);
    void stick(const InputEvent& e);
    std::vector<Control*> controls_;
    std::vector<Control*> order_;  // focusOrder
    Control* hovered_ = nullptr;
    struct Stick {
        int device, x, y;  // the left stick's last direction on each axis: -1, 0, 1
    };
    std::vector<Stick> sticks_;
    std::vector<Timer*> timers_;
    Control* focus_ = nullptr;
    Control* pressed_ = nullptr;
    bool loaded_ = false, visible_ = false, topmost_ = false, dirty_ = true;
};

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Question, Information };
enum class MsgResult { Ok, Yes, No };

// ---------------------------------------------------------------------------------------
// Input as the backends deliver it, in the logical coordinates of the screen.

struct InputEvent {
    enum class Kind {
        KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, FocusLost, Quit,
        // Game controllers, hot-plugged: `device` is the controller's id while it is
        // connected (a controller connected again gets a new one).
        ControllerAdded,       // text: its name; guid: its make and model
        ControllerRemoved,
        ControllerButtonDown,  // control: platform::pad::Button
        ControllerButtonUp,
        ControllerAxis,        // control: platform::pad::Axis; value: its position
    };
    Kind kind = Kind::Quit;
    KeyEvent key;      // KeyDown, KeyUp
    std::string text;  // Text (UTF-8); ControllerAdded: the controller's name
    int x = 0, y = 0;  // mouse events, logical screen coordinates
    int device = -1, control = 0, value = 0;  // controller events
    std::string guid;                         // ControllerAdded

    bool isController() const { return kind >= Kind::ControllerAdded; }
};

// What the toolkit needs of a platform: SDL in the game, a scripted stand-in in tests.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool pollEvent(InputEvent& e) = 0;
    virtual void waitEvent(int timeoutMs) = 0;  // until an event arrives or the time is up
    virtual void setLogicalSize(int w, int h) = 0;  // the size the picture is drawn at
    virtual void present(const Surface& frame) = 0;  // frame has the logical size
    // The frame differs from the one presented last only inside `changed`: a backend
    // may send just those parts. The whole frame again after a change of size.
    virtual void presentChanged(const Surface& frame, const std::vector<Rect>& changed) {
        present(frame);
    }
    // The developers' check: whether the window shows exactly `frame` as a whole present
    // would; otherwise `where` tells the first difference. True where it cannot tell.
    virtual bool shows(const Surface& frame, std::string& where) { return true; }
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setTopmost(bool on) = 0;
    virtual void showCursor(bool on) = 0;
    virtual int desktopWidth() = 0;
    virtual int desktopHeight() = 0;
    // Whether message boxes are drawn by the toolkit inside the game's window, in the
    // game's look (the game's backend: its window exists before any box can be asked
    // for). Otherwise messageBox below answers them: a stand-in with scripted answers in
    // tests, No (or OK) where no backend is installed.
    virtual bool drawsBoxes() { return true; }
    virtual MsgResult messageBox(const std::string& text, const std::string& title,
                                 MsgButtons buttons, MsgIcon icon);
    // The name the keyboard's layout gives the key at this place ("Z" for the key left of
    // X on a German keyboard); by default SDL's fixed name of the place.
    virtual std::string keyName(int scancode);
    // A short rumble of a controller, strength 0..1; false where it has none.
    virtual bool rumble(int device, double strength, int ms) { return false; }
    // Whether Alt+Enter switches between window and full screen (it does unless a match
    // has Enter bound to an action).
    virtual void setFullscreenToggle(bool on) {}
};

// One event as doEvents delivered it, for recording and feeding back a run.
struct DeliveredEvent {
    std::uint64_t pass = 0;  // the doEvents pass it arrived in
    std::uint64_t tick = 0;  // platform::tickCount() when it was delivered
    enum class Kind { Input, Timer } kind = Kind::Input;
    InputEvent input;   // Input
    std::string timer;  // Timer: "<window caption>/<timer name>"
};

// The application: the stacking order of the windows, the event loop, the display.
class App {
public:
    static App& instance();

    void setBackend(Backend* backend);  // the caller keeps ownership
    Backend& backend();

    // Delivers every pending input event and then every due timer, once each, and
    // presents the top window when it changed. The only place events arrive.
    void doEvents();
    // Runs until quit(): doEvents, then sleeps until the next event or due timer. While
    // the window on top presents itself (a match runs), it sleeps by the clock until the
    // next timer, so frames keep time whatever input arrives (input waits for the next
    // pass: at most half a frame).
    void run();
    // Waits as run() does between two passes, for at most ms.
    void waitForNextPass(int ms);
    // Developers' comparison: wait by spinning instead of sleeping while a match runs.
    void setBusyWait(bool on) { busyWait_ = on; }
    void quit() { quit_ = true; }
    bool quitting() const { return quit_; }
    void clearQuit() { quit_ = false; }  // a test session starting afresh
    // Milliseconds until the earliest enabled timer of a loaded window falls due (0 when
    // one is due now), or -1 when no timer runs.
    int msUntilNextTimer() const;

    // Draws the top window now: composes it whole and sends the window what differs from
    // the last frame sent (nothing when nothing does), everything after a change of screen.
    void present();
    // Draws the top window when the caller knows that only these parts of it changed since
    // the last present (a match's frame): only they are composed and sent. Falls back to
    // present() on a new screen or when a control's look changed.
    void present(const std::vector<Rect>& changed);

    // The developers' check: after every present the window's picture is compared with a
    // whole composition of the top window; a difference goes to this handler.
    void checkPresents(std::function<void(const std::string&)> onDifference) {
        presentCheck_ = std::move(onDifference);
    }
    bool checkingPresents() const { return bool(presentCheck_); }
    std::uint64_t presentsChecked() const { return presentsChecked_; }
    void reportPresentDifference(const std::string& what) {
        if (presentCheck_) presentCheck_(what);
    }
    // The whole frame as present() would compose it now, for the developers' check.
    Surface composeWhole();

    // Display and stacking order (the game's rozliseni, navrch, nenavrch).
    void setLogicalSize(int w, int h);
    int logicalWidth() const { return logicalW_; }
    int logicalHeight() const { return logicalH_; }
    void makeTopmost(Window& w);
    void makeNotTopmost(Window& w);
    Window* topWindow() const;  // the visible window on top, or nullptr

    // A modal question or message, in the window over the screen on top (toolkit_dialog.h)
    // or through the backend where it draws no boxes. Nothing pressed while it is up acts
    // after it has closed.
    MsgResult messageBox(const std::string& text, const std::string& title,
                         MsgButtons buttons, MsgIcon icon = MsgIcon::None);
    // Runs a dialog modally inside the event loop: it is drawn over the dimmed screen and
    // takes every input event until it hides itself (or the program is asked to quit).
    // The screens' timers wait meanwhile. The screen beneath is told it lost the keyboard.
    void runModal(Window& dialog);
    // The dialog now taking the input, or nullptr.
    Window* modalDialog() const { return modals_.empty() ? nullptr : modals_.back(); }
    void showCursor(bool on);
    std::string keyName(int scancode) { return backend().keyName(scancode); }
    bool rumble(int device, double strength, int ms) {
        return backend().rumble(device, strength, ms);
    }

    // Told of every press of a button, an entry or a choice, by the mouse, the keyboard or a
    // controller (the menus' click sound).
    std::function<void()> onPress;

    // Told of every controller connected or removed, whichever window is on top, after
    // that window's own handler: whoever keeps the list of controllers listens here.
    std::function<void(const InputEvent&)> onDeviceChange;

    // Recording of what doEvents delivers; nullptr stops recording.
    void record(std::vector<DeliveredEvent>* sink) { recording_ = sink; }
    std::uint64_t pass() const { return pass_; }

    // For Window: keeps the stacking order.
    void bringToFront(Window& w);
    void forget(Window& w);
    void adopt(Window& w);     // every window is known from its construction
    bool alive(const Window* w) const;
    void topChanged();         // the visible top window may have changed

private:
    App() = default;
    void dispatch(const InputEvent& e);
    bool fireDueTimers();  // true when one fired
    void presentIfChanged(bool eventsArrived);
    void syncTopmost();
    void deliver(const DeliveredEvent& d);
    Backend* backend_ = nullptr;
    std::vector<Window*> order_;  // front first; windows shown or placed at least once
    std::vector<Window*> all_;    // every window alive, in the order they were made
    std::vector<DeliveredEvent>* recording_ = nullptr;
    std::uint64_t pass_ = 0;
    int logicalW_ = 1024, logicalH_ = 768;
    bool quit_ = false;
    bool busyWait_ = false;
    bool modal_ = false;  // a message box of the backend is up
    std::vector<Window*> modals_;  // the dialogs running, innermost last
    std::vector<Surface> backdrops_;  // what each dialog is drawn over, dimmed
    // Keys (scancodes) and controller buttons (device << 8 | button) pressed while a
    // dialog was up: their releases (and key repeats) must not reach the screen after it.
    std::vector<int> heldInDialog_, swallowKeys_;
    std::vector<long long> heldButtonsInDialog_, swallowButtons_;
    bool swallowed(const InputEvent& e);
    bool dialogClosed() const;
    void noteDialogInput(const InputEvent& e);
    void compose(Surface& dst, Window* top);
    bool swallowText_ = false;  // the window took the key press this text comes from
    void composeInto(Surface& dst);
    void checkPresented();
    Surface canvas_;   // what the backend was sent last
    Surface scratch_;  // where a whole window is composed before it is compared
    const Window* presented_ = nullptr;  // the window the last present showed
    std::function<void(const std::string&)> presentCheck_;
    std::uint64_t presentsChecked_ = 0;
    bool osTopmost_ = false;
    std::string osCaption_;
};

inline App& app() { return App::instance(); }
inline void doEvents() { App::instance().doEvents(); }

// The folder that holds the program file, without a trailing separator.
inline std::string programFolder() {
    const auto& f = platform::services().programFolder;
    return f ? f() : ".";
}

}  // namespace tk
