/*
 * Builds the two-player key and controller screen: one KeyRow for each player and action and one
 * DeviceRow for each player, each wired to a click handler. The action waiting for a key lives
 * only in waiting_, and the key handler checks it before anything else. Rows hold no bindings of
 * their own: refresh copies them from the shell's KeyBindings each time. Every change goes through
 * save, which writes game.ini, tells the shell and then calls refresh, so waiting_ must be set or
 * cleared before that call for the highlight to follow.
 */
#include "shell/controls_screen.h"

#include <algorithm>

#include "play/input_router.h"
#include "toolkit/keys.h"
#include "platform/text.h"
#include "shell/config_file.h"
#include "shell/key_caps.h"
#include "shell/screen_look.h"
#include "shell/settings_screen.h"
#include "shell/shell.h"

namespace shell {
namespace {

// Window positions of the painted rows and wells (tools/paint_controls.py paints them).
constexpr int kColumns[2] = {208, 512};
// A row's top is kRowTop plus the action's index times kRowStep, so the fifth action (index 4)
// sits at 262 + 4·38 = 414 and ends at 444, above the device rows at kDeviceTop. The key well
// starts kCapX pixels into the row, leaving the painted action name to its left.
constexpr int kRowTop = 262, kRowStep = 38, kRowH = 30, kRowW = 272, kCapX = 112;
constexpr int kDeviceTop = 486;

constexpr platform::Pixel kInk = platform::rgb(238, 245, 250);
constexpr platform::Pixel kMuted = platform::rgb(170, 200, 224);
constexpr platform::Pixel kYellow = platform::rgb(250, 204, 70);
constexpr platform::Pixel kDark = platform::rgb(10, 30, 52);
// Said when Alt or GUI is pressed for an action; the screen waits on for another key.
constexpr const char* kReservedKeys =
    "Alt ani Win nelze přiřadit: Alt+Enter mění okno, Alt+Tab a Win patří systému.";

// Any player number other than 2 reads as blue.
const char* playerName(int player) { return player == 2 ? "žlutý" : "modrý"; }

}  // namespace

const char* actionName(match::Action a) {
    // Indexed by the action's integer value, so the names must stay in the order of
    // match::Action's values.
    static const char* const kNames[] = {"nahoru", "dolů", "doleva", "doprava", "střelba"};
    return kNames[int(a)];
}

void KeyRow::paint(platform::Surface& dst, bool) {
    // The right part of the row, inset by 2 pixels: with kRowW 272 and kRowH 30 the well is 158 by
    // 26.
    platform::Rect well{rect.x + kCapX, rect.y + 2, rect.w - kCapX - 2, rect.h - 4};
    if (waiting) {
        dst.fillRect(well, kYellow);
        platform::drawTextIn(dst, platform::Font{platform::FontFace::UiBold, 9},
                             "stiskněte klávesu", well, kDark, platform::Align::Center);
        return;
    }
    drawKeyLegend(dst, well, scancode, keyName, kInk);
}

void DeviceRow::paint(platform::Surface& dst, bool) {
    platform::Rect well{rect.x + 8, rect.y + 2, rect.w - 16, rect.h - 4};
    platform::drawTextIn(dst, platform::Font{platform::FontFace::UiBold, 9}, text, well, kInk,
                         platform::Align::Left);
}

ControlsScreen::ControlsScreen(Shell& shell)
    : tk::Window("Kelové - ovládání", kShellWidth, kShellHeight), shell_(shell) {
    wantsTab = true;  // Tab is a key to bind here, not a move of the focus
    setEmbeddedPicture(Image1, "screens/controls.png");
    add(Image1, {176, 152, 640, 480}, "Image1");
    // Each row gets the name "key_" plus its game.ini key, for example "key_modry_nahoru".
    for (int p = 1; p <= 2; ++p)
        for (match::Action a : play::kActions) {
            KeyRow& row = rows[p - 1][int(a)];
            row.player = p, row.action = a;
            add(row, {kColumns[p - 1], kRowTop + int(a) * kRowStep, kRowW, kRowH},
                std::string("key_") + controlKeyName(p, a));
            row.onClick = [this, p, a] { startWaiting(p, a); };
            DeviceRow& dev = devices[p - 1];
            // The device row is added on the Up pass only, so each player gets exactly one.
            if (a == match::Action::Up) {
                add(dev, {kColumns[p - 1], kDeviceTop, kRowW, kRowH}, deviceKeyName(p));
                dev.onClick = [this, p] { nextDevice(p); };
            }
        }
    news.foreColour = kYellow;
    news.font = platform::Font{platform::FontFace::UiBold, 9};
    add(news, {208, 556, 600, 18}, "news");
    add(back, {176, 576, 65, 57}, "back");
    add(defaults, {752, 576, 65, 57}, "defaults");
    back.onClick = [this] { leave(); };
    defaults.onClick = [this] { restoreDefaults(); };
    placeOnBoard(*this, frame);

    onLoad = [this] { backColour = kShellColour; };
    onKeyDown = [this](const tk::KeyEvent& e) {
        // While a key is awaited every key is swallowed (true), so Escape cancels the wait instead
        // of leaving the screen, and scancode 0 binds nothing.
        if (waiting_) {
            if (e.scancode == platform::scancode::Escape) cancelWaiting();
            // Alt and GUI are never bound: the screen says why and waits on for a key.
            else if (platform::isReservedScancode(e.scancode))
                news.caption = kReservedKeys;
            else if (e.scancode != 0)
                bindWaiting(e.scancode);
            return true;
        }
        // Outside a wait only Escape is handled; other keys return false and pass on.
        if (e.keyCode != tk::vk::Escape) return false;
        leave();
        return true;
    };
    // Filled once here so the rows show the bindings before the screen is first shown.
    refresh();
}

void ControlsScreen::refresh() {
    const play::KeyBindings& b = shell_.bindings();
    for (auto& player : rows)
        for (KeyRow& row : player) {
            row.scancode = b.key(row.player, row.action);
            row.keyName = tk::app().keyName(row.scancode);
            // Only the one row matching waiting_ shows the yellow prompt.
            row.waiting = waiting_ && waiting_->first == row.player && waiting_->second == row.action;
        }
    for (int p = 1; p <= 2; ++p) devices[p - 1].text = deviceText(p);
    invalidate();
}

std::string ControlsScreen::deviceText(int player) const {
    using K = play::DeviceChoice::Kind;
    const play::DeviceChoice& d = shell_.bindings().device(player);
    const play::InputRouter& router = shell_.router();
    // Keyboard-only returns before the router is consulted; the other kinds name the controller
    // the router has given the player, if any.
    if (d.kind == K::KeyboardOnly) return "jen klávesnice";
    int id = router.controllerOf(player);
    std::string now;
    for (const auto& c : router.controllers())
        if (c.id == id) now = c.name;
    if (d.kind == K::Auto)
        return "klávesnice + " + (now.empty() ? std::string("ovladač, až se připojí") : now);
    // A chosen controller without a name is shown by the first 8 characters of its GUID.
    std::string name = d.name.empty() ? "ovladač " + d.guid.substr(0, 8) : d.name;
    return "klávesnice + " + name + (id < 0 ? " (nepřipojen)" : "");
}

void ControlsScreen::startWaiting(int player, match::Action action) {
    // Replaces any earlier waiting action, so only one row waits at a time.
    waiting_ = std::make_pair(player, action);
    news.caption = std::string("Klávesa pro: ") + playerName(player) + " – " + actionName(action);
    refresh();
}

void ControlsScreen::cancelWaiting() {
    waiting_.reset();
    news.caption = "Beze změny.";
    refresh();
}

void ControlsScreen::bindWaiting(int scancode) {
    if (!waiting_) return;
    auto [player, action] = *waiting_;
    waiting_.reset();
    play::KeyBindings& b = shell_.bindings();
    // The holder and the old key are both read before bind changes them, so the message can say
    // which action now has the old key.
    auto holder = b.find(scancode);
    int old = b.key(player, action);
    b.bind(player, action, scancode);
    std::string what = std::string(playerName(player)) + " – " + actionName(action) + ": " +
                       tk::app().keyName(scancode);
    // Pressing the key the action already has adds no swap note.
    if (holder && !(holder->player == player && holder->action == action))
        what += std::string("; prohozeno, ") + playerName(holder->player) + " – " +
                actionName(holder->action) + ": " + tk::app().keyName(old);
    save(what);
}

void ControlsScreen::restoreDefaults() {
    waiting_.reset();
    shell_.bindings().restoreDefaults();
    save("Výchozí klávesy obnoveny.");
}

void ControlsScreen::nextDevice(int player) {
    using K = play::DeviceChoice::Kind;
    waiting_.reset();
    play::DeviceChoice& d = shell_.bindings().device(player);
    // Auto, keyboard only, then each controller connected now, and round again.
    std::vector<play::DeviceChoice> choices{{}, {K::KeyboardOnly, {}, {}}};
    for (const auto& c : shell_.router().controllers()) {
        play::DeviceChoice pick{K::Controller, c.guid, c.name};
        if (std::find(choices.begin(), choices.end(), pick) == choices.end()) choices.push_back(pick);
    }
    auto it = std::find(choices.begin(), choices.end(), d);
    // If the current choice is the last one, or is no longer in the list (its controller was
    // unplugged), the cycle starts again at the first. Example: with one controller C connected
    // the list is [first, keyboard only, C], and from C the next choice is the first.
    d = (it == choices.end() || it + 1 == choices.end()) ? choices.front() : *(it + 1);
    // The router is told before deviceText below asks it which controller the player now has.
    shell_.router().reassign();
    save(std::string("Ovladač: ") + playerName(player) + " – " + deviceText(player));
}

// Order matters: the caption is set first, then the file is written and the shell told, and
// refresh last so the rows read the changed bindings.
void ControlsScreen::save(const std::string& what) {
    news.caption = what;
    writeControls(shell_.configPath(), shell_.bindings());
    shell_.controlsChanged();
    refresh();
}

void ControlsScreen::leave() {
    // Clears the wait and the message so the screen opens clean next time.
    waiting_.reset();
    news.caption.clear();
    refresh();
    switchScreen(shell_.settings(), this, false);
}

}  // namespace shell
