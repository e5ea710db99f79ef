#include "shell/screen_look.h"

#include "platform/display.h"
#include "platform/picture.h"

namespace shell {

void setEmbeddedPicture(tk::Picture& p, const std::string& asset) {
    platform::Surface s = platform::embeddedPicture(asset);
    if (!s.empty()) p.setPicture(s);
}

void switchScreen(tk::Window& shown, tk::Window* hidden, bool makeTopmost) {
    shown.show();
    if (hidden && hidden != &shown) hidden->hide();
    if (makeTopmost) platform::navrch(shown);
}

void addMenuFrame(tk::Window& w, tk::Line& left, tk::Line& right, tk::Line& top,
                  tk::Line& bottom) {
    w.add(left, 176, 152, 176, 624, "Line1");
    w.add(right, 816, 632, 816, 152, "Line2");
    w.add(top, 816, 152, 176, 152, "Line3");
    w.add(bottom, 176, 632, 816, 632, "Line4");
}

}  // namespace shell
