// The settings screen nastav ("Kelové - nastavení"): effects, music and clouds switches,
// the two volumes, the time limit and the music file. Its controls are the live settings
// of the whole program; the sound service reads them at every request.
#pragma once
#include <optional>
#include <string>

#include "platform/sound.h"
#include "toolkit/toolkit.h"
#include "shell/screen_look.h"
#include "shell/config_file.h"

namespace shell {

class Shell;

class SettingsScreen : public tk::Window, public platform::SoundSettingsSource {
public:
    explicit SettingsScreen(Shell& shell);

    tk::CheckBox zvuk, hudba, mraky;
    tk::TextBox limit;
    tk::PushButton Command1;  // opens the music file dialog
    tk::HScrollBar Bar1, Bar2;
    tk::Label soubor;  // tag: the full music path; caption: its shortened form
    tk::Picture Image1, Image2, Image3;
    tk::Picture Image4;  // opens the controls screen
    BoardFrame frame;

    // Start-up: the controls take the values read from game.ini.
    void fill(const Settings& s);
    // The controls as they stand, with the given limit.
    Settings current(int validLimit) const;
    // The limit a match counts down from: the box's text when it is a valid limit, else
    // the limit saved last (Escape can leave an unchecked text in the box).
    std::string matchLimitText() const;

    void saveAndBack();  // Image2
    void chooseMusic();  // Command1
    void showFullPath(); // click on soubor
    void setMusicPath(const std::string& path);

    platform::SoundSettings soundSettings() override;

private:
    void build();
    Shell& shell_;
    int savedLimit_ = match::kDefaultTimeLimit;
};

// A limit is valid when it is a whole number 1..999 written in decimal digits only.
std::optional<int> parseLimit(const std::string& text);

// The caption of the music path label: the path itself up to 20 characters, otherwise
// "..." and its last 21 characters.
std::string shortenPath(const std::string& path);

}  // namespace shell
