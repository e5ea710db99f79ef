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

}  // namespace shell
