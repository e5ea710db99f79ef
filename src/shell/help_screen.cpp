/*
 * Builds and runs the help screen: three entries switch the big picture between three painted
 * pages held hidden, a yellow frame marks the entry of the page on show, and a back entry returns
 * to the screen it was opened from or to the main menu. The controls page is kept as a blank copy
 * so the key names can be rewritten onto clean caps whenever the bindings change.
 */
#include "shell/help_screen.h"

#include "shell/key_caps.h"
#include "shell/screen_look.h"
#include "shell/main_menu.h"
#include "shell/shell.h"

namespace shell {

HelpScreen::HelpScreen(Shell& shell)
    : ShellScreen("Kelové - nápověda", "screens/help.png"), shell_(shell) {
    add(obr, {199, 348, 613, 228}, "obr");
    add(Image2, {208, 216, 137, 25}, "Image2");
    add(Image4, {208, 264, 137, 25}, "Image4");
    add(Image5, {208, 312, 137, 25}, "Image5");
    add(Image3, {176, 568, 65, 65}, "Image3");
    roundSpot(Image3, 20);
    add(chapter, {176, 152, 640, 480}, "chapter");
    setEmbeddedPicture(ovl, "screens/help_controls.png");
    // Kept before any key is written, so every later refresh starts from blank caps instead of
    // writing over the previous names.
    blankControls_ = ovl.surface();
    refreshKeys();
    setEmbeddedPicture(prib, "screens/help_story.png");
    setEmbeddedPicture(kred, "screens/help_credits.png");
    // The pages are never shown themselves; they are only the sources that showPage copies into
    // obr.
    for (auto* page : {&ovl, &prib, &kred}) page->visible = false;
    add(ovl, {0, 0, 609, 227}, "ovl");
    add(prib, {0, 0, 609, 227}, "prib");
    add(kred, {0, 0, 609, 227}, "kred");

    Image2.onClick = [this] { showPage(ovl); };
    Image4.onClick = [this] { showPage(prib); };
    Image5.onClick = [this] { showPage(kred); };
    Image3.onClick = [this] { back(); };
    // The keyboard moves through the three entries and then the back button, in that order.
    focusOrder({&Image2, &Image4, &Image5, &Image3});
    placeOnBoard();
    // Only the first opening puts up the controls page; later openings show the last one.
    onLoad = [this] { showPage(ovl); };
}

void ChapterMark::paint(platform::Surface& dst, bool) {
    if (!entry) return;
    const platform::Pixel yellow = tk::look::kYellow;
    const platform::Rect r = entry->rect;
    // Two pixels wide, three outside the entry: clear of the painted icon and name.
    for (int i = 3; i <= 4; ++i) {
        // For the controls entry at {208, 216, 137, 25}, the inner ring (i = 3) runs from x 205 to
        // 347 and y 213 to 243.
        int x0 = r.x - i, y0 = r.y - i, x1 = r.x + r.w - 1 + i, y1 = r.y + r.h - 1 + i;
        dst.drawLine(x0, y0, x1, y0, yellow);
        dst.drawLine(x0, y1, x1, y1, yellow);
        dst.drawLine(x0, y0, x0, y1, yellow);
        dst.drawLine(x1, y0, x1, y1, yellow);
    }
}

void HelpScreen::showPage(const tk::Picture& page) {
    showingControls_ = &page == &ovl;
    // Any page other than ovl and prib is taken as the credits page.
    chapter.entry = &page == &ovl ? &Image2 : &page == &prib ? &Image4 : &Image5;
    if (page.hasPicture()) obr.setPicture(page.surface());
    else obr.clearPicture();
    invalidate();
}

void HelpScreen::refreshKeys() {
    // With no blank controls picture there are no caps to write on, so the page stays as it is.
    if (blankControls_.empty()) return;
    ovl.setPicture(helpControlsPage(blankControls_, shell_.bindings(),
                                    [](int sc) { return tk::app().keyName(sc); }));
    // The page on show is a copy: put the new one up when it is the controls page.
    if (showingControls_) showPage(ovl);
}

void HelpScreen::openFrom(tk::Window& from) {
    // Reopening from the help screen itself keeps the earlier origin, so back never leads to this
    // screen.
    from_ = &from == this ? from_ : &from;
    switchScreen(*this, &from);
}

void HelpScreen::back() {
    tk::Window* to = from_ ? from_ : &static_cast<tk::Window&>(shell_.menu());
    // Cleared so that an opening that does not pass through openFrom returns to the main menu, not
    // to a stale origin.
    from_ = nullptr;
    switchScreen(*to, this);
}

}  // namespace shell
