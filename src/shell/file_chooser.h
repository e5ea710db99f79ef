// The music file chooser, drawn in the game window in the look of the screens: the folder
// it shows, its sub-folders and the music files in it (by the kinds the game plays), and
// the buttons "Nahoru", "Otevřít" and "Zrušit", on the toolkit's focus model. Keyboard: in
// the list Up, Down, Page Up/Down, Home and End select, a letter jumps to the next name
// starting with it, Enter opens a folder or chooses a file; Down past the last name, Left
// and Right, Tab and Shift+Tab move the focus to the buttons; Backspace goes up, Escape
// cancels. Mouse: a click selects, a double click opens, the bar at the list's right edge
// scrolls. A controller: the D-pad and stick move as the arrows, A opens or presses, B
// cancels, the shoulders page through the list and Y goes up.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/toolkit_dialog.h"
#include "shell/folder_listing.h"

namespace shell {

// The music files the game can play.
const std::vector<std::string>& musicExtensions();

class FileChooser : public tk::Dialog {
public:
    // Opens in the folder of `current` (a file chosen before) when there is one.
    FileChooser(const std::string& title, std::vector<std::string> extensions,
                const std::string& current, int screenWidth, int screenHeight);

    // The file chosen, once the chooser has closed; nothing when it was cancelled.
    const std::optional<std::string>& chosen() const { return chosen_; }
    const FolderListing& listing() const { return listing_; }
    // The row selected: 0 is the folder above when there is one, then the entries.
    int selectedRow() const { return list_.selected; }

    // Shows another folder; one that cannot be read is reported in a box and the
    // chooser stays where it was.
    bool openFolder(const std::string& folder);
    void openSelected();  // a folder is entered, a file is chosen
    void goUp();

    tk::RoundButton up, open, cancel;

private:
    struct Row {
        std::string label;
        enum class Kind { Parent, Folder, File } kind;
    };
    class List : public tk::Control {
    public:
        FileChooser* chooser = nullptr;
        int selected = 0, first = 0;  // the selected row and the first row shown
        std::uint64_t lastClick = 0;
        int lastRow = -1;
        bool dragging = false;
        int visibleRows() const;
        void select(int row);
        bool takesFocus() const override { return true; }
        bool marksItself() const override { return true; }  // its frame and selected row
        bool keyDown(const tk::KeyEvent& e) override;
        void textInput(const std::string& utf8) override;
        void mouseDown(int x, int y) override;
        void mouseDrag(int x, int y) override;
        void mouseUp(int x, int y, bool inside) override;
        void paint(tk::Surface& dst, bool focused) override;

    private:
        void scrollTo(int y);
        int rowAt(int y) const;
    };
    class PathLine : public tk::Control {
    public:
        FileChooser* chooser = nullptr;
        void paint(tk::Surface& dst, bool focused) override;
    };
    bool pad(const tk::InputEvent& e);
    void showListing(FolderListing listing);

    std::vector<std::string> extensions_;
    FolderListing listing_;
    std::vector<Row> rows_;
    List list_;
    PathLine path_;
    std::optional<std::string> chosen_;
};

// Runs the chooser over the screen on top; the file chosen, or nothing when cancelled.
std::optional<std::string> chooseFile(const std::string& title,
                                      const std::vector<std::string>& extensions,
                                      const std::string& current);

}  // namespace shell
