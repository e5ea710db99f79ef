// The settings screen nastav ("Kelové - nastavení"): effects, music and clouds switches,
// the two volumes, the time limit and the music file. Its controls are the live settings
// of the whole program; the sound service reads them at every request.
#pragma once
#include <optional>
#include <string>

#include "platform/sound.h"
#include "toolkit/toolkit.h"
#include "shell/shell_screen.h"
#include "shell/config_file.h"

namespace shell {

class Shell;

class SettingsScreen : public ShellScreen, public platform::SoundSettingsSource {
public:
    explicit SettingsScreen(Shell& shell);

    tk::CheckBox zvuk, hudba, mraky;
    tk::TextBox limit;
    tk::PushButton Command1;  // opens the music file dialog
    tk::HScrollBar Bar1, Bar2;
    tk::Label soubor;  // tag: the full music path; caption: the file's name
    tk::Picture Image2, Image3;  // save and back, help
    tk::Picture Image4;  // opens the controls screen
    // The painted words that belong to a control: "Zvuky", "Hudba", "Kreslit mraky",
    // "uložit a zpět", "ovládání".
    tk::Picture zvukWord, hudbaWord, mrakyWord, saveWord, controlsWord;

    // Start-up: the controls take the values read from game.ini.
    void fill(const Settings& s);
    // The controls as they stand, with the given limit.
    Settings current(int validLimit) const;
    // The limit a match counts down from: the box's text when it is a valid limit, else
    // the limit saved last (Escape can leave an unchecked text in the box).
    std::string matchLimitText() const;

    // Checks the limit and writes the settings; false (after saying why) when the limit is
    // not valid.
    bool save();
    void saveAndBack();  // Image2, and Escape: the changes are kept either way
    void back() override { saveAndBack(); }
    void openHelp();     // Image3: saved first, as on the way back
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

// What the music label shows: the file's name (the folder is one click away), cut at its
// end with "…" only when it does not fit `width` pixels in `font`.
std::string musicCaption(const std::string& path, const platform::Font& font, int width);

}  // namespace shell
