// The controls painted in the screens' look and the chooser's folder listing: the focus
// ring shows (yellow on the dark blue) and nothing is painted outside a control's box and
// its ring; folders come first, only music files are listed, Czech names sort beside
// their plain letters, and an unreadable folder gives a reason instead of a list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/headless/headless_backend.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_look.h"
#include "shell/file_chooser.h"
#include "shell/folder_listing.h"

namespace {

namespace look = tk::look;

// Counts yellowish pixels (red over 200, green over 160, blue under 130) in r, clipped to the
// surface, so a ring partly off the surface is still counted.
int yellowIn(const tk::Surface& s, tk::Rect r) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, s.height()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, s.width()); ++x) {
            tk::Pixel p = s.at(x, y);
            n += ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 160 && (p & 255) < 130;
        }
    return n;
}

// Counts pixels outside keep that differ from the window colour. With an empty keep, it counts
// everything drawn.
int changedOutside(const tk::Surface& s, tk::Rect keep) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += !keep.contains(x, y) && s.at(x, y) != look::kWindow;
    return n;
}

TEST(DrawnControls, FocusRingShowsAndPaintingStaysInsideTheBoxAndItsRing) {
    headless::Session session;
    struct Case {
        const char* name;
        std::function<tk::Control*()> make;
        tk::Rect rect;  // the settings' sizes
    };
    tk::CheckBox check;
    tk::OptionButton option;
    tk::HScrollBar slider;
    tk::TextBox field;
    tk::PushButton button;
    // The values give each control something to draw.
    check.value = 1, option.value = true, slider.value = 40, field.setText("160");
    field.font = platform::Font{platform::FontFace::UiBold, 11};
    button.caption = "L";
    const Case cases[] = {
        {"check box", [&] { return &check; }, {40, 40, 73, 41}},
        {"option button", [&] { return &option; }, {40, 40, 49, 17}},
        {"slider", [&] { return &slider; }, {40, 40, 193, 24}},
        {"text field", [&] { return &field; }, {40, 40, 41, 28}},
        {"L button", [&] { return &button; }, {40, 40, 28, 28}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh window, so nothing painted for an earlier control remains.
        tk::Window w("W", 300, 140);
        w.backColour = look::kWindow;
        tk::Control* control = c.make();
        w.add(*control, c.rect);
        w.show();
        // The same window is painted without focus and then with it. The extra yellow inside the
        // ring is the focus ring.
        tk::Surface plain(300, 140), focused(300, 140);
        w.setFocus(nullptr);
        w.paint(plain);
        control->setFocus();
        w.paint(focused);
        // The box is grown by 9 on each side: the slider {40, 40, 193, 24} gives {31, 31, 211,
        // 42}.
        tk::Rect ring{c.rect.x - 9, c.rect.y - 9, c.rect.w + 18, c.rect.h + 18};
        EXPECT_GT(yellowIn(focused, ring) - yellowIn(plain, ring), 40) << c.name << ": the focus shows";
        EXPECT_EQ(changedOutside(focused, ring), 0) << c.name;
        // At least 100 pixels are drawn, so the check outside the ring cannot pass on an empty
        // drawing.
        EXPECT_GT(changedOutside(plain, tk::Rect{0, 0, 0, 0}), 100) << c.name << ": it is drawn";
    }
}

// The folder holds two folders, a hidden folder, music files in four extensions of mixed case, a
// text file, a hidden mp3 and a file without an extension.
class Listing : public ::testing::Test {
protected:
    Listing() {
        root = std::filesystem::temp_directory_path() /
               ("kelove_listing_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "Zvuky");
        std::filesystem::create_directories(root / "čtvrtek");
        std::filesystem::create_directories(root / ".skryté");
        for (const char* f : {"Žalm.mp3", "zima.OGG", "Cval.wav", "čas.flac", "ahoj.txt", ".tajné.mp3", "bez"})
            std::ofstream(root / f) << "x";
    }
    ~Listing() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// Folders come first. Hidden entries and non-music files are left out, and the case of an
// extension does not matter. č sorts after every c and ž after every z, with case ignored.
TEST_F(Listing, FoldersFirstThenMusicFilesSortedForCzech) {
    shell::FolderListing l = shell::listFolder(root.string(), shell::musicExtensions());
    ASSERT_TRUE(l.error.empty()) << l.error;
    std::vector<std::string> names;
    for (const auto& e : l.entries) names.push_back(e.name + (e.folder ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"čtvrtek/", "Zvuky/", "Cval.wav", "čas.flac", "zima.OGG",
                                               "Žalm.mp3"}));
    // The parent of a subfolder is the root string exactly as it was passed.
    EXPECT_EQ(shell::parentFolder((root / "Zvuky").string()), root.string());
}

TEST_F(Listing, AnUnreadableFolderGivesAReasonAndTheChooserStaysWhereItWas) {
    // A file and a missing path both give an error and no entries.
    shell::FolderListing l = shell::listFolder((root / "Žalm.mp3").string(), shell::musicExtensions());
    EXPECT_FALSE(l.error.empty());
    EXPECT_TRUE(l.entries.empty());
    EXPECT_FALSE(shell::listFolder((root / "nic").string(), shell::musicExtensions()).error.empty());

    headless::Session session;
    // Started on a file, the chooser lists the folder that holds it.
    shell::FileChooser chooser("Kelové - načtení hudby", shell::musicExtensions(),
                               (root / "Cval.wav").string(), 1024, 768);
    EXPECT_EQ(chooser.listing().folder, root.string());
    // A failed openFolder returns false, shows exactly one box, and keeps the earlier listing.
    EXPECT_FALSE(chooser.openFolder((root / "nic").string()));
    ASSERT_EQ(session.backend.boxes.size(), 1u);
    EXPECT_NE(session.backend.boxes[0].text.find("Složku nelze otevřít"), std::string::npos);
    EXPECT_EQ(chooser.listing().folder, root.string());
    // Entering Zvuky gives goUp a folder to come back from.
    EXPECT_TRUE(chooser.openFolder((root / "Zvuky").string()));
    chooser.goUp();  // back up, the folder come from is selected
    EXPECT_EQ(chooser.listing().folder, root.string());
    EXPECT_EQ(chooser.selectedRow(), 2);  // "..", "čtvrtek", "Zvuky"
}

}  // namespace
