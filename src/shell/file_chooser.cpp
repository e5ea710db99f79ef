/*
 * Shows a modal chooser that lists one folder at a time. listFolder gives a FolderListing, and
 * showListing turns it into rows_: a ".." Parent row when the folder has a parent, then one Folder
 * or File row for each entry. The nested List and PathLine controls paint and move through rows_
 * and listing_ by their chooser pointer. openSelected is where a choice is made: a Folder row
 * opens through openFolder, and a File row stores chosen_ and closes the dialog. Keys, clicks,
 * double clicks, dragging the scroll track, typed letters and the controller's shoulders and Y all
 * end in select, goUp or openSelected, and chooseFile runs the dialog and returns chosen().
 */
#include "shell/file_chooser.h"

#include <algorithm>

#include "platform/clock.h"
#include "toolkit/controller.h"
#include "platform/file_names.h"
#include "shell/screen_look.h"

namespace shell {
namespace {

namespace look = tk::look;

// Row height in pixels; rows start 4 pixels inside the list, and visibleRows is (height - 8) /
// kRow, at least 1.
constexpr int kRow = 30;
constexpr int kTrack = 14;  // the scroll bar at the list's right edge
// Two clicks on the same row within this many milliseconds open it.
constexpr int kDoubleClickMs = 500;
constexpr int kButtonRadius = 20;
constexpr int kButtonRow = 64;

const platform::Font kNameFont{platform::FontFace::Ui, 12};
// The panel lies inside the board with this much of the dimmed settings screen around it,
// so the player sees where the chooser was opened from and goes back to.
constexpr int kBoardShown = 32;

// The name in a UTF-8 string's first character, lower-cased for ASCII.
std::string firstLetter(const std::string& s) {
    // Continuation bytes have the form 10xxxxxx, so n counts the lead byte and its continuations.
    // "Žal" gives the 2-byte "Ž" unchanged; only ASCII A–Z are lowered, so "Č" and "č" do not
    // match.
    if (s.empty()) return {};
    std::size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    std::string c = s.substr(0, n);
    if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z') c[0] = char(c[0] - 'A' + 'a');
    return c;
}

// The end of a long path, so the folder's own name stays in view: "…/Hudba/Bitvy".
std::string fitFromLeft(const std::string& text, const platform::Font& font, int width) {
    // Drops leading characters one at a time until "…" and the rest fit, never cutting inside a
    // UTF-8 sequence; when not even the last character fits, only "…" is returned.
    if (platform::measureText(font, text).w <= width) return text;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        std::string shown = "…" + text.substr(i);
        if (platform::measureText(font, shown).w <= width) return shown;
    }
    return "…";
}

}  // namespace

const std::vector<std::string>& musicExtensions() {
    static const std::vector<std::string> kinds{"mp3", "ogg", "wav", "flac"};
    return kinds;
}

FileChooser::FileChooser(const std::string& title, std::vector<std::string> extensions,
                         const std::string& current, int screenWidth, int screenHeight)
    : Dialog(title, std::min(kBoard.w - 2 * kBoardShown, screenWidth - 2 * tk::kDialogMargin - 20),
             std::min(kBoard.h - 2 * kBoardShown, screenHeight - 2 * tk::kDialogMargin - 20)),
      extensions_(std::move(extensions)) {
    // The path line is 26 high and the list starts 8 pixels below it (b.y + 34); the list ends 8
    // pixels above the button row at the bottom.
    tk::Rect b = body();
    path_.chooser = this;
    path_.enabled = false;
    add(path_, tk::Rect{b.x, b.y, b.w, 26}, "path");
    list_.chooser = this;
    int listTop = b.y + 34;
    int buttonsTop = clientHeight - tk::kDialogMargin - 8 - kButtonRow;
    add(list_, tk::Rect{b.x, listTop, b.w, buttonsTop - 8 - listTop}, "list");

    up.caption = "Nahoru", up.glyph = look::Glyph::Up;
    open.caption = "Otevřít", open.glyph = look::Glyph::Check;
    cancel.caption = "Zrušit", cancel.glyph = look::Glyph::Cross;
    int x = b.x - 6;
    for (tk::RoundButton* btn : {&up}) {
        btn->radius = kButtonRadius;
        add(*btn, tk::Rect{x, buttonsTop, tk::RoundButton::widthFor(btn->caption, kButtonRadius), kButtonRow},
            btn->caption);
    }
    int right = b.x + b.w;
    // Placed right to left: cancel at the right edge, then open 16 pixels to its left.
    for (tk::RoundButton* btn : {&cancel, &open}) {
        btn->radius = kButtonRadius;
        int w = tk::RoundButton::widthFor(btn->caption, kButtonRadius);
        right -= w;
        add(*btn, tk::Rect{right, buttonsTop, w, kButtonRow}, btn->caption);
        right -= 16;
    }
    focusOrder({&list_, &open, &cancel, &up});
    up.onClick = [this] { goUp(); };
    open.onClick = [this] { openSelected(); };
    cancel.onClick = [this] { close(); };
    onBack = [this] { close(); };
    // Backspace goes up a folder; other keys return false and pass on.
    onKeyDown = [this](const tk::KeyEvent& e) {
        if (e.keyCode != tk::vk::Back) return false;
        goUp();
        return true;
    };
    onController = [this](const tk::InputEvent& e) { return pad(e); };

    // Where it starts: the folder of the music chosen before, else home; a folder that
    // cannot be read there gives way to the next.
    for (const std::string& folder : {startFolder(current), startFolder("")}) {
        FolderListing l = listFolder(folder, extensions_);
        if (l.error.empty()) {
            showListing(std::move(l));
            break;
        }
        if (listing_.folder.empty()) showListing(std::move(l));
    }
    // The earlier file is found by name; when it is not there the selection stays on row 0.
    if (!current.empty()) {  // the music chosen before is selected
        std::string name = platform::utf8FromPath(platform::pathFromUtf8(current).filename());
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].kind == Row::Kind::File && rows_[i].label == name) list_.select(int(i));
    }
}

void FileChooser::showListing(FolderListing listing) {
    listing_ = std::move(listing);
    rows_.clear();
    if (!parentFolder(listing_.folder).empty()) rows_.push_back({"..", Row::Kind::Parent});
    for (const FolderEntry& e : listing_.entries)
        rows_.push_back({e.name, e.folder ? Row::Kind::Folder : Row::Kind::File});
    // A new folder starts at its top, and lastRow -1 keeps a click before the change from pairing
    // with one after it into a double click.
    list_.first = 0;
    list_.selected = 0;
    list_.lastRow = -1;
    // The Up button is off where there is no parent folder.
    up.enabled = !parentFolder(listing_.folder).empty();
    invalidate();
}

bool FileChooser::openFolder(const std::string& folder) {
    FolderListing l = listFolder(folder, extensions_);
    // On failure the current listing stays as it was.
    if (!l.error.empty()) {
        tk::app().messageBox("Složku nelze otevřít:\n" + l.folder, caption, tk::MsgButtons::Ok,
                             tk::MsgIcon::Information);
        return false;
    }
    std::string from = listing_.folder;
    showListing(std::move(l));
    // Coming up from a folder, that folder is selected.
    if (parentFolder(from) == listing_.folder) {
        std::string name = platform::utf8FromPath(platform::pathFromUtf8(from).filename());
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].kind == Row::Kind::Folder && rows_[i].label == name) list_.select(int(i));
    }
    return true;
}

void FileChooser::goUp() {
    std::string parent = parentFolder(listing_.folder);
    if (!parent.empty()) openFolder(parent);
}

void FileChooser::openSelected() {
    if (list_.selected < 0 || list_.selected >= int(rows_.size())) return;
    // A copy, so the label does not depend on rows_, which opening a folder rebuilds.
    const Row row = rows_[std::size_t(list_.selected)];
    switch (row.kind) {
    case Row::Kind::Parent: goUp(); break;
    case Row::Kind::Folder: openFolder(childPath(listing_.folder, row.label)); break;
    case Row::Kind::File:
        chosen_ = childPath(listing_.folder, row.label);
        close();
        break;
    }
}

// What a controller has beyond the focus model's moves, A and B: the shoulders page
// through the list, Y goes up a folder.
bool FileChooser::pad(const tk::InputEvent& e) {
    namespace pb = platform::pad;
    // Only button presses are taken; everything else returns false to the focus model.
    if (e.kind != tk::InputEvent::Kind::ControllerButtonDown) return false;
    tk::KeyEvent k;
    k.fromController = true;
    switch (e.control) {
    case pb::LeftShoulder: k.keyCode = tk::vk::PageUp; break;
    case pb::RightShoulder: k.keyCode = tk::vk::PageDown; break;
    case pb::Y: goUp(); return true;
    default: return false;
    }
    // The list gets the focus first, so the shoulders page it whichever control had the focus.
    list_.setFocus();
    list_.keyDown(k);
    invalidate();
    return true;
}

// ---- the list ----------------------------------------------------------------------------

int FileChooser::List::visibleRows() const { return std::max(1, (rect.h - 8) / kRow); }

// Clamps the row into 0..n-1, then scrolls just enough to show it. Example: n 20, v 8, first 0,
// select 10 gives first 3.
void FileChooser::List::select(int row) {
    int n = int(chooser->rows_.size());
    if (n == 0) return;
    selected = std::clamp(row, 0, n - 1);
    int v = visibleRows();
    if (selected < first) first = selected;
    if (selected >= first + v) first = selected - v + 1;
    first = std::clamp(first, 0, std::max(0, n - v));
    invalidate();
}

bool FileChooser::List::keyDown(const tk::KeyEvent& e) {
    int v = visibleRows();
    switch (e.keyCode) {
    // Past either end of the list the arrow moves the focus on (down to the buttons).
    case tk::vk::Up:
        if (selected <= 0) return false;
        select(selected - 1);
        return true;
    case tk::vk::Down:
        if (selected >= int(chooser->rows_.size()) - 1) return false;
        select(selected + 1);
        return true;
    // Paging clamps through select: PageUp from row 3 with 8 visible rows lands on row 0.
    case tk::vk::PageUp: select(selected - v); return true;
    case tk::vk::PageDown: select(selected + v); return true;
    case tk::vk::Home: select(0); return true;
    case tk::vk::End: select(int(chooser->rows_.size()) - 1); return true;
    case tk::vk::Return:
        // Key repeats are ignored, so holding Return does not open folder after folder.
        if (!e.repeat) chooser->openSelected();
        return true;
    default: return false;
    }
}

// A letter selects the next name that starts with it, round the list.
void FileChooser::List::textInput(const std::string& utf8) {
    std::string letter = firstLetter(utf8);
    int n = int(chooser->rows_.size());
    // The search starts after the current row and wraps, and the current row is checked last, so
    // pressing the same letter again cycles through the matches.
    for (int step = 1; step <= n && !letter.empty(); ++step) {
        int i = (selected + step) % n;
        if (firstLetter(chooser->rows_[std::size_t(i)].label) == letter) return select(i);
    }
}

int FileChooser::List::rowAt(int y) const {
    // y is local to the list: the 4-pixel top padding and any point below the last row give -1.
    int row = first + (y - 4) / kRow;
    return y < 4 || row >= int(chooser->rows_.size()) ? -1 : row;
}

void FileChooser::List::scrollTo(int y) {
    int n = int(chooser->rows_.size()), v = visibleRows();
    if (n <= v) return;
    // Maps y on the track to a row and centres the view on it. Example: height 248 (240 usable), n
    // 40, v 8, y 124 gives 120·40/240 = 20, minus 4, so first is 16. The product is taken in long
    // long.
    first = std::clamp(int((long long)(y - 4) * n / std::max(rect.h - 8, 1)) - v / 2, 0, n - v);
    // The selection is pulled into the rows now shown.
    selected = std::clamp(selected, first, first + v - 1);
    invalidate();
}

void FileChooser::List::mouseDown(int x, int y) {
    dragging = false;
    // A press in the right-hand track strip, only when the list scrolls, starts a drag instead of
    // picking a row.
    if (x >= rect.w - kTrack - 4 && int(chooser->rows_.size()) > visibleRows()) {
        dragging = true;
        return scrollTo(y);
    }
    int row = rowAt(y);
    if (row < 0) return;
    std::uint64_t now = platform::tickCount();
    bool twice = row == lastRow && now - lastClick <= std::uint64_t(kDoubleClickMs);
    select(row);
    // After a double click lastRow is reset, so a third quick click starts a new pair.
    lastRow = twice ? -1 : row;
    lastClick = now;
    if (twice) chooser->openSelected();
}

void FileChooser::List::mouseDrag(int, int y) {
    if (dragging) scrollTo(y);
}

void FileChooser::List::mouseUp(int, int, bool) { dragging = false; }

void FileChooser::List::paint(tk::Surface& dst, bool focused) {
    look::roundRect(dst, rect, 8, look::kPage);
    look::roundFrame(dst, rect, 8, 1, look::mix(look::kPage, look::kMuted, 0.6));
    if (focused) look::focusFrame(dst, rect, 8);
    const auto& rows = chooser->rows_;
    int v = visibleRows(), n = int(rows.size());
    bool scrolls = n > v;
    int rowW = rect.w - 8 - (scrolls ? kTrack + 6 : 0);
    // The note is shown on a read error, an empty folder, or a folder holding only ".."; in that
    // last case it is drawn one row down, below "..".
    if (!chooser->listing_.error.empty() || n == 0 || (n == 1 && rows[0].kind == Row::Kind::Parent)) {
        const char* note = chooser->listing_.error.empty() ? "Žádné složky ani hudební soubory"
                                                           : "Složku nelze přečíst";
        int y = rect.y + 4 + (n == 1 ? kRow : 0);
        look::shadowText(dst, kNameFont, note, tk::Rect{rect.x + 16, y, rowW - 16, kRow}, look::kMuted);
    }
    for (int i = first; i < std::min(n, first + v); ++i) {
        tk::Rect r{rect.x + 4, rect.y + 4 + (i - first) * kRow, rowW, kRow};
        if (i == selected) {
            look::roundRect(dst, r, 6, look::mix(look::kPage, look::kBlue, 0.45));
            if (focused) look::roundFrame(dst, r, 6, 1.5, look::kYellow);
        }
        const Row& row = rows[std::size_t(i)];
        double cx = r.x + 18, cy = r.y + kRow / 2.0;
        look::Glyph g = row.kind == Row::Kind::Parent ? look::Glyph::Up
                        : row.kind == Row::Kind::Folder ? look::Glyph::Folder : look::Glyph::Note;
        look::glyph(dst, g, cx, cy, 16, row.kind == Row::Kind::File ? look::kInk : look::kYellow);
        std::string label = row.kind == Row::Kind::Parent ? "Nadřazená složka" : row.label;
        tk::Rect text{r.x + 40, r.y, r.w - 48, kRow};
        platform::drawTextIn(dst, kNameFont, fitFromLeft(label, kNameFont, text.w), text,
                             row.kind == Row::Kind::Parent ? look::kMuted : look::kInk);
    }
    if (scrolls) {
        tk::Rect track{rect.x + rect.w - kTrack - 6, rect.y + 6, kTrack, rect.h - 12};
        look::roundRect(dst, track, kTrack / 2.0, look::kShadow, 0.6);
        // The thumb's height is v/n of the track, at least 28 pixels, and it runs from top to
        // bottom as first goes from 0 to n - v. Example: track 236, v 8, n 40 gives 47, and first
        // 16 puts it (236 - 47)·16/32 = 94 pixels down.
        int thumbH = std::max(kTrack * 2, track.h * v / n);
        int thumbY = track.y + (track.h - thumbH) * first / std::max(1, n - v);
        look::roundRect(dst, tk::Rect{track.x + 2, thumbY + 2, kTrack - 4, thumbH - 4},
                        (kTrack - 4) / 2.0, look::kButtonRing);
    }
}

void FileChooser::PathLine::paint(tk::Surface& dst, bool) {
    look::glyph(dst, look::Glyph::Folder, rect.x + 12, rect.y + rect.h / 2.0, 16, look::kYellow);
    tk::Rect text{rect.x + 30, rect.y, rect.w - 30, rect.h};
    // Cut from the left so the current folder's own name stays visible.
    look::shadowText(dst, kNameFont, fitFromLeft(chooser->listing_.folder, kNameFont, text.w), text,
                     look::kMuted);
}

std::optional<std::string> chooseFile(const std::string& title,
                                      const std::vector<std::string>& extensions,
                                      const std::string& current) {
    tk::App& app = tk::app();
    FileChooser chooser(title, extensions, current, app.logicalWidth(), app.logicalHeight());
    // Blocks until the dialog closes; chosen() then reports what openSelected stored, if a file
    // was opened.
    app.runModal(chooser);
    return chooser.chosen();
}

}  // namespace shell
