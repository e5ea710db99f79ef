// Modal boxes of the SDL backend: native message boxes (a window of their own, seen above
// the full-screen window) and the file-open dialog with its fallback.
#include "platform/sdl/sdl_backend.h"

#include "platform/message_text.h"

namespace platform {

tk::MsgResult SdlBackend::messageBox(const std::string& text, const std::string& title,
                                     tk::MsgButtons buttons, tk::MsgIcon icon) {
    // Enter answers Yes and Escape No, as the default button of a Windows question does.
    const SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(tk::MsgResult::Yes), "Ano"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(tk::MsgResult::No), "Ne"},
    };
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
         int(tk::MsgResult::Ok), "OK"},
    };
    bool question = buttons == tk::MsgButtons::YesNo;
    SDL_MessageBoxData data{};
    // SDL has no question icon; the information icon stands in for it.
    data.flags = (icon == tk::MsgIcon::None ? 0u : Uint32(SDL_MESSAGEBOX_INFORMATION)) |
                 SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = window_;
    data.title = title.c_str();
    // The box is as wide as its longest line: a long path is broken into lines.
    const std::string lines = wrapMessageText(text);
    data.message = lines.c_str();
    data.numbuttons = question ? 2 : 1;
    data.buttons = question ? yesNo : ok;
    // A box the player could not see would leave the game waiting: the pointer is shown
    // while it is up, whatever the screen had done with it.
    int cursor = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    int hit = -1;
    int rc = SDL_ShowMessageBox(&data, &hit);
    SDL_ShowCursor(cursor);
    redraw();
    if (rc != 0 || hit < 0) {
        SDL_Log("Message box failed: %s", SDL_GetError());
        return question ? tk::MsgResult::No : tk::MsgResult::Ok;
    }
    return tk::MsgResult(hit);
}

std::optional<std::string> SdlBackend::fileOpenDialog(const std::string& title,
                                                      const std::string& filter) {
    bool started = false;
    std::optional<std::string> chosen = desktopFileDialog(title, filter, started, window_);
    redraw();
    if (!started)
        messageBox("Dialog pro výběr souboru není k dispozici.", title, tk::MsgButtons::Ok,
                   tk::MsgIcon::Information);
    return chosen;
}

}  // namespace platform
