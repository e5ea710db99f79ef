// The controls screen driven headless by clicks and keys at its painted places: opened from
// the settings and left by the back button, Escape or a controller's B; binding with a
// swap, cancelling, Alt refused and Shift bound, defaults; saved to game.ini at once and read back at
// the next start; the controller choice; and the help page writing the keys in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "toolkit/controller.h"
#include "platform/headless/headless_backend.h"
#include "toolkit/keys.h"
#include "platform/picture.h"
#include "toolkit/assets.h"
#include "platform/sound.h"
#include "shell/controls_screen.h"
#include "shell/help_screen.h"
#include "shell/key_caps.h"
#include "shell/main_menu.h"
#include "shell/settings_screen.h"
#include "shell/shell.h"

namespace fs = std::filesystem;
using match::Action;
namespace sc = platform::scancode;

namespace {

// Points in the screens' designed coordinates, each an x, y pair for click(const int*), which adds
// the board shift; kBack and kHelpBack are the same point on two different screens.
constexpr int kMenuSettings[] = {230, 400}, kMenuHelp[] = {784, 600};
constexpr int kSettingsControls[] = {704, 604};
constexpr int kBack[] = {200, 600}, kDefaults[] = {784, 604};
constexpr int kHelpBack[] = {200, 600}, kHelpControls[] = {270, 228};

// A point on the row of a player's action, and on a player's controller choice.
int rowX(int player) { return player == 2 ? 560 : 256; }
// Action rows start at 262 and are 38 apart, and the extra 15 lands inside the row: an action
// whose value is 2 gives 262 + 76 + 15 = 353.
int rowY(Action a) { return 262 + int(a) * 38 + 15; }
// The controller-choice row, hit 15 below its top like the action rows.
constexpr int kDeviceY = 486 + 15;

// Each test runs the shell on its own copy of the data folder, so whatever the controls screen
// writes to game.ini is thrown away with the folder.
class ControlsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("kelove_controls_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "data");
        fs::copy(fs::path(KELOVE_SOURCE_DIR) / "data", folder / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The copy may carry a game.ini from the source tree; removing it means the shell starts
        // without saved settings.
        fs::remove(ini());
    }
    void TearDown() override {
        // The shell is destroyed before the folder it was started on is deleted.
        shell.reset();
        fs::remove_all(folder);
    }
    fs::path ini() const { return folder / "data" / "game.ini"; }
    std::string readIni() const {
        std::ifstream in(ini());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool iniHas(const std::string& line) const {
        // A line counts only if a line end follows it, either CRLF or LF, so the check holds
        // whichever ending the writer uses.
        return readIni().find(line + "\r\n") != std::string::npos ||
               readIni().find(line + "\n") != std::string::npos;
    }
    // Calling this again after shell.reset() acts as the next start of the game, which reads
    // game.ini back.
    void startGame() {
        shell = std::make_unique<shell::Shell>(folder.string());
        shell->start();
        session.settle();
    }
    void click(const int* p) { click(p[0], p[1]); }
    // Positions as the screens were designed; the board lies centred on the screen.
    void click(int x, int y) {
        session.click(x + shell::kBoardShiftX, y + shell::kBoardShiftY);
        // Settling after each input lets the screen react before the test checks anything.
        session.settle();
    }
    void key(int vk) {
        session.key(vk);
        session.settle();
    }
    // Goes from the main menu through the settings to the controls. A failed ASSERT here only
    // returns from this helper, so the calling test carries on.
    void openControls() {
        click(kMenuSettings);
        click(kSettingsControls);
        ASSERT_EQ(tk::app().topWindow(), &shell->controls());
    }
    // The scancode a player has for an action. Player 1 is blue and player 2 is yellow.
    int keyOf(int player, Action a) { return shell->bindings().key(player, a); }

    headless::Session session;
    fs::path folder;
    std::unique_ptr<shell::Shell> shell;
};

}  // namespace

TEST_F(ControlsFlow, BindSwapCancelSaveAndKeepAfterARestart) {
    startGame();
    openControls();
    EXPECT_EQ(session.backend.caption(), "Kelové - ovládání");
    EXPECT_EQ(session.backend.lastFrame().at(50, 50), platform::rgb(48, 111, 160));

    click(rowX(1), rowY(Action::Fire));
    EXPECT_TRUE(shell->controls().isWaiting());
    // rows[0][4] is the cell set waiting by the click on blue's Fire row.
    EXPECT_TRUE(shell->controls().rows[0][4].waiting);
    // Alt binds nothing, and the screen says why; Shift is a key like any other.
    key(tk::vk::Menu);
    EXPECT_TRUE(shell->controls().isWaiting());
    // The refusal is written to the news caption, and the screen keeps waiting, so the next key
    // still binds.
    EXPECT_NE(shell->controls().news.caption.find("Alt ani Win"), std::string::npos);
    key(tk::vk::Shift);
    EXPECT_FALSE(shell->controls().isWaiting());
    EXPECT_EQ(keyOf(1, Action::Fire), sc::LeftShift);
    // Each binding is saved as soon as it is made, under the scancode's name.
    EXPECT_TRUE(iniHas("modry_strelba=Left Shift")) << readIni();
    click(rowX(1), rowY(Action::Fire));
    key(tk::vk::Space);
    EXPECT_FALSE(shell->controls().isWaiting());
    EXPECT_EQ(keyOf(1, Action::Fire), sc::Space);
    EXPECT_TRUE(iniHas("modry_strelba=Space")) << readIni();
    EXPECT_EQ(shell->controls().rows[0][4].keyName, "Space");

    // Yellow takes Space: blue gets Tab, yellow's old key; Tab binds here, not moves focus.
    click(rowX(2), rowY(Action::Fire));
    key(tk::vk::Space);
    EXPECT_EQ(keyOf(2, Action::Fire), sc::Space);
    EXPECT_EQ(keyOf(1, Action::Fire), sc::Tab);
    // Tab now goes to yellow's Up, and yellow's old Up key, W, moves to blue's Fire, which held
    // Tab. A swap always follows whichever player held the key.
    click(rowX(2), rowY(Action::Up));
    key(tk::vk::Tab);
    EXPECT_EQ(keyOf(2, Action::Up), sc::Tab);
    EXPECT_EQ(keyOf(1, Action::Fire), sc::W);
    EXPECT_NE(shell->controls().news.caption.find("prohozeno"), std::string::npos);

    // Escape while waiting cancels; a second Escape leaves for the settings.
    click(rowX(1), rowY(Action::Left));
    key(tk::vk::Escape);
    EXPECT_FALSE(shell->controls().isWaiting());
    EXPECT_EQ(keyOf(1, Action::Left), sc::Left);
    EXPECT_EQ(tk::app().topWindow(), &shell->controls());
    key(tk::vk::Escape);
    EXPECT_EQ(tk::app().topWindow(), &shell->settings());

    // The next start keeps all three changed bindings.
    shell.reset();
    startGame();
    EXPECT_EQ(keyOf(2, Action::Fire), sc::Space);
    EXPECT_EQ(keyOf(2, Action::Up), sc::Tab);
    EXPECT_EQ(keyOf(1, Action::Fire), sc::W);
    openControls();
    // Defaults restore KeyBindings{} and rewrite the ini at once, so yellow's Fire is back on Tab.
    click(kDefaults);
    EXPECT_EQ(shell->bindings(), play::KeyBindings{});
    EXPECT_TRUE(iniHas("zluty_strelba=Tab"));
    click(kBack);
    EXPECT_EQ(tk::app().topWindow(), &shell->settings());
}

TEST_F(ControlsFlow, ControllerChoiceAndBMeansEscape) {
    namespace pad = platform::pad;
    startGame();
    // Controller 11 is connected before the screen opens. devices[0] is blue's choice and
    // devices[1] is yellow's.
    session.controllerAdded(11, "Gamepad Alfa", "03000000aaaa00000000000000000000");
    session.settle();
    openControls();
    shell::ControlsScreen& screen = shell->controls();
    EXPECT_EQ(screen.devices[0].text, "klávesnice + Gamepad Alfa");
    EXPECT_EQ(screen.devices[1].text, "klávesnice + ovladač, až se připojí");
    // Each click on blue's choice moves it one step. The first leaves blue with the keyboard only,
    // which frees the pad for yellow's automatic choice. The second gives this pad back to blue,
    // saved by its identifier and name.
    click(rowX(1), kDeviceY);
    EXPECT_EQ(screen.devices[0].text, "jen klávesnice");
    EXPECT_EQ(shell->router().playerOf(11), 2) << "auto: yellow takes the free one";
    EXPECT_TRUE(iniHas("modry_ovladac=klavesnice"));
    click(rowX(1), kDeviceY);
    EXPECT_EQ(screen.devices[0].text, "klávesnice + Gamepad Alfa");
    EXPECT_EQ(shell->router().playerOf(11), 1);
    EXPECT_TRUE(iniHas("modry_ovladac=03000000aaaa00000000000000000000 Gamepad Alfa"));
    // Blue's choice stays after the pad is removed, marked as not connected. A pad with a new id
    // (12) and the same identifier goes back to blue.
    session.controllerRemoved(11);
    session.settle();
    EXPECT_EQ(screen.devices[0].text, "klávesnice + Gamepad Alfa (nepřipojen)");
    session.controllerAdded(12, "Gamepad Alfa", "03000000aaaa00000000000000000000");
    session.button(12, pad::B, true).button(12, pad::B, false);
    session.settle();
    EXPECT_EQ(shell->router().playerOf(12), 1);
    EXPECT_EQ(tk::app().topWindow(), &shell->settings()) << "B is Escape on the screens";
}

TEST_F(ControlsFlow, HelpPageWritesTheKeysInForce) {
    startGame();
    click(kMenuHelp);
    click(kHelpControls);
    shell::HelpScreen& help = shell->help();
    // The blue fire cap on the page shown.
    platform::Rect cap = shell::helpCapOf(1, Action::Fire);
    auto capPixels = [&] {
        std::vector<platform::Pixel> px;
        const tk::Surface& f = session.backend.lastFrame();
        for (int y = cap.y; y < cap.y + cap.h; ++y)
            for (int x = cap.x; x < cap.x + cap.w; ++x) px.push_back(f.at(help.obr.rect.x + x, help.obr.rect.y + y));
        return px;
    };
    auto inked = [](const std::vector<platform::Pixel>& px) {
        return std::count_if(px.begin(), px.end(), [](platform::Pixel p) {
            // Pixels whose red and green are both under 80 count as ink, whatever their blue.
            return ((p >> 16) & 255) < 80 && ((p >> 8) & 255) < 80;
        });
    };
    std::vector<platform::Pixel> withDelete = capPixels();
    EXPECT_GT(inked(withDelete), 20) << "the name is written on the blank cap";

    // Blue's Fire is rebound to Space, then the test goes back through the settings to the main
    // menu. Help is reopened without choosing its controls page again, so it must still show that
    // page.
    click(kHelpBack);
    openControls();
    click(rowX(1), rowY(Action::Fire));
    key(tk::vk::Space);
    click(kBack);
    key(tk::vk::Escape);
    click(kMenuHelp);
    ASSERT_EQ(tk::app().topWindow(), &help);
    std::vector<platform::Pixel> withSpace = capPixels();
    EXPECT_NE(withSpace, withDelete);
    // Exactly "Space" as the caps write it, on the blank page.
    play::KeyBindings spaceOnly;
    spaceOnly.bind(1, Action::Fire, sc::Space);
    platform::Surface expected = shell::helpControlsPage(
        platform::embeddedPicture("screens/help_controls.png"), spaceOnly,
        [](int s) { return std::string(platform::scancodeName(s)); });
    for (int y = cap.y; y < cap.y + cap.h; ++y)
        for (int x = cap.x; x < cap.x + cap.w; ++x)
            ASSERT_EQ(session.backend.lastFrame().at(help.obr.rect.x + x, help.obr.rect.y + y),
                      expected.at(x, y))
                << x << "," << y;
}
