/*
 * Lays out the settings controls, fills them from loaded settings and reads them back as Settings
 * or as sound settings. The time limit goes through parseLimit at every exit: save refuses an
 * invalid text and keeps the player on the screen, while matchLimit falls back to savedLimit_. The
 * full music path lives in the label's tag and a width-fitted name in its caption, and
 * setMusicPath updates both together.
 */
#include "shell/settings_screen.h"

#include "platform/file_names.h"
#include "platform/text.h"
#include "shell/controls_screen.h"
#include "shell/file_chooser.h"
#include "shell/help_screen.h"
#include "shell/main_menu.h"
#include "shell/screen_look.h"
#include "shell/shell.h"

namespace shell {
namespace {

const char* const kCaption = "Kelové - nastavení";
const char* const kLimitError = "Chyba, limit musí být celé číslo v rozmezí 1 - 999 !";

// Characters, not bytes: a path may hold Czech letters, which UTF-8 spreads over two.
std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    // A byte counts unless its top two bits are 10, the mark of a UTF-8 continuation byte, so "Kč"
    // is three bytes but two characters.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string lastChars(const std::string& s, std::size_t count) {
    std::size_t i = s.size();
    // Walks back from the end to the count-th lead byte, so no letter is split; a string shorter
    // than count comes back whole.
    for (std::size_t seen = 0; i > 0 && seen < count;) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++seen;
    }
    return s.substr(i);
}

}  // namespace

std::optional<int> parseLimit(const std::string& text) {
    // More than three bytes is refused before parsing; signs, spaces and any other non-digit are
    // refused in the loop.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    // Leading zeros pass: "007" gives 7, while "0" and "000" give 0 and are refused.
    if (v < 1 || v > 999) return std::nullopt;
    return v;
}

std::string shortenPath(const std::string& path) {
    if (utf8Length(path) <= 20) return path;
    // A 30-character path becomes "..." and its last 21 characters, 24 in all; one of exactly 20
    // stays as it is.
    return "..." + lastChars(path, 21);
}

std::string musicCaption(const std::string& path, const platform::Font& font, int width) {
    std::string name = platform::utf8FromPath(platform::pathFromUtf8(path).filename());
    if (name.empty()) name = path;
    if (platform::measureText(font, name).w <= width) return name;
    const std::string ellipsis = "…";
    while (!name.empty()) {
        // Each pass drops one whole character, stepping cut back over continuation bytes to its
        // lead byte, until the rest plus the ellipsis fits; if nothing fits, only the ellipsis is
        // returned.
        std::size_t cut = name.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.erase(cut);
        if (platform::measureText(font, name + ellipsis).w <= width) break;
    }
    return name + ellipsis;
}

SettingsScreen::SettingsScreen(Shell& shell) : ShellScreen(kCaption, "screens/settings.png"), shell_(shell) {
    build();
}

void SettingsScreen::build() {
    add(zvuk, {280, 285, 73, 41}, "zvuk");
    add(hudba, {280, 354, 57, 41}, "hudba");
    add(mraky, {384, 424, 73, 41}, "mraky");
    limit.maxLength = 3;
    // The controls keep the rows of the painted picture (the centre lines of the old
    // Windows sizes) but are as tall as a finger and a reader need.
    limit.font = platform::Font{platform::FontFace::UiBold, 11};
    limit.setText("0");
    add(limit, {344, 465, 41, 28}, "limit");
    Command1.caption = "L";
    Command1.font = platform::Font{platform::FontFace::UiBold, 11};
    add(Command1, {306, 361, 28, 28}, "Command1");
    add(Bar1, {208, 324, 193, 24}, "Bar1");
    add(Bar2, {208, 396, 193, 24}, "Bar2");
    // The file's name in the screens' ink, as large as the rows' words, over the room up
    // to the gear.
    soubor.foreColour = tk::look::kInk;
    soubor.font = platform::Font{platform::FontFace::UiBold, 11};
    add(soubor, {344, 364, 250, 22}, "soubor");
    add(Image2, {176, 576, 65, 57}, "Image2");
    add(Image3, {752, 576, 65, 57}, "Image3");
    add(Image4, {672, 576, 65, 57}, "Image4");
    // The three painted round buttons take clicks only on a disc of radius 27 around their middle.
    for (tk::Picture* b : {&Image2, &Image3, &Image4}) roundSpot(*b, 27);
    paintedCaption(*this, zvukWord, {204, 290, 72, 32}, zvuk, "zvukWord");
    paintedCaption(*this, hudbaWord, {204, 358, 72, 32}, hudba, "hudbaWord");
    paintedCaption(*this, mrakyWord, {204, 428, 176, 32}, mraky, "mrakyWord");
    paintedCaption(*this, saveWord, {244, 590, 132, 30}, Image2, "saveWord");
    paintedCaption(*this, controlsWord, {582, 590, 88, 30}, Image4, "controlsWord");

    Command1.onClick = [this] { chooseMusic(); };
    soubor.onClick = [this] { showFullPath(); };
    Image2.onClick = [this] { saveAndBack(); };
    Image3.onClick = [this] { openHelp(); };
    Image4.onClick = [this] { switchScreen(shell_.controls(), this); };
    focusOrder({&zvuk, &Bar1, &hudba, &Command1, &Bar2, &mraky, &limit, &Image2, &Image4, &Image3});
    placeOnBoard();
}

void SettingsScreen::fill(const Settings& s) {
    zvuk.value = s.zvuk;
    hudba.value = s.hudba;
    mraky.value = s.mraky;
    Bar1.setValue(s.zvol);
    Bar2.setValue(s.hvol);
    limit.setText(std::to_string(s.limit));
    // Kept apart from the box text so matchLimit has a valid limit to fall back on.
    savedLimit_ = s.limit;
    setMusicPath(s.soubor);
    invalidate();
}

Settings SettingsScreen::current(int validLimit) const {
    Settings s;
    s.zvuk = zvuk.value;
    s.zvol = Bar1.value;
    s.hudba = hudba.value;
    s.hvol = Bar2.value;
    s.mraky = mraky.value;
    // Passed in because the box text may be invalid; save hands in the value it parsed.
    s.limit = validLimit;
    s.soubor = soubor.tag;
    return s;
}

int SettingsScreen::matchLimit() const {
    auto v = parseLimit(limit.text);
    return v ? *v : savedLimit_;
}

bool SettingsScreen::save() {
    auto v = parseLimit(limit.text);
    // On an invalid limit nothing is written and savedLimit_ stays; the box shows the default
    // limit, and false keeps the caller on this screen.
    if (!v) {
        tk::app().messageBox(kLimitError, kCaption, tk::MsgButtons::Ok, tk::MsgIcon::Information);
        limit.setText(std::to_string(match::kDefaultTimeLimit));
        invalidate();
        return false;
    }
    // Rewrites the box in plain form, so "007" reads "7".
    limit.setText(std::to_string(*v));
    savedLimit_ = *v;
    writeSettings(shell_.configPath(), current(*v));
    return true;
}

// Every way out keeps what the player changed: a player who pressed Escape meant "done",
// not "forget it".
void SettingsScreen::saveAndBack() {
    if (save()) switchScreen(shell_.menu(), this);
}

void SettingsScreen::openHelp() {
    // Help opens only after a successful save; an invalid limit keeps the player here with the
    // message.
    if (save()) shell_.help().openFrom(*this);
}

void SettingsScreen::chooseMusic() {
    auto chosen = chooseFile("Kelové - načtení hudby", musicExtensions(), soubor.tag);
    // A cancelled dialog keeps the music already chosen, also one read from game.ini.
    if (!chosen) return;
    // An empty choice clears the path, and the music switch is left as it was.
    setMusicPath(*chosen);
    // Choosing music means wanting to hear it.
    if (!chosen->empty()) hudba.value = 1;
    invalidate();
}

void SettingsScreen::showFullPath() {
    tk::app().messageBox(soubor.tag, "Kelové", tk::MsgButtons::Ok, tk::MsgIcon::None);
}

void SettingsScreen::setMusicPath(const std::string& path) {
    soubor.tag = path;
    // Fitted to the label's own font and width, so both must be set before a path arrives, as
    // build does.
    soubor.caption = musicCaption(path, soubor.font, soubor.rect.w);
    soubor.invalidate();
}

platform::SoundSettings SettingsScreen::soundSettings() {
    platform::SoundSettings s;
    s.effectsOn = zvuk.value != 0;
    s.musicOn = hudba.value != 0;
    s.effectsVolume = Bar1.value;
    s.musicVolume = Bar2.value;
    s.musicPath = soubor.tag;
    return s;
}

}  // namespace shell
