// The message box drawn in the game window: its text broken into lines that fit the
// screen, its sign, and its buttons with their keys and controller buttons.
#include <algorithm>

#include "toolkit/controller.h"
#include "toolkit/toolkit_dialog.h"
#include "toolkit/toolkit_detail.h"

namespace tk {
namespace {

// Height of one text line in pixels; the constructor's layout and Text::paint both step by it.
constexpr int kLineHeight = 24;
// The constructor reserves the sign's diameter plus 20 pixels for it, and Text::paint moves the
// lines right by the same amount.
constexpr int kSignRadius = 22;
constexpr int kButtonRadius = 20;
constexpr int kButtonRow = 64;

int widthOf(const std::string& s) { return platform::measureText(look::kTextFont, s).w; }

// The longest start of `word` (in characters) no wider than `width`: at least one.
std::size_t fittingChars(const std::string& word, int width) {
    // Every prefix is tried and the longest that fits is kept. fit starts at 1, so a single
    // character wider than the line is still taken and wrapping always moves on.
    int n = detail::utf8Length(word), fit = 1;
    for (int i = 1; i <= n; ++i)
        if (widthOf(detail::utf8Prefix(word, i)) <= width) fit = i;
    // The count in characters becomes a byte offset for substr.
    return detail::utf8Offset(word, fit);
}

// Pieces a line may break after: words with their space, and paths after each separator.
std::vector<std::string> pieces(const std::string& paragraph) {
    std::vector<std::string> out;
    std::string cur;
    // Each separator stays at the end of its piece, so "C:\games\x.sav ok" gives "C:\", "games\",
    // "x.sav " and "ok".
    for (char c : paragraph) {
        cur += c;
        if (c == ' ' || c == '/' || c == '\\') out.push_back(std::move(cur)), cur.clear();
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

void trimRight(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// The text in lines no wider than `width` pixels, its own line breaks kept; lines beyond
// `maxLines` are left out and the last one kept ends in "…".
std::vector<std::string> wrapText(const std::string& text, int width, std::size_t maxLines) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop also runs with start at the very end, so an empty text, or one ending in a newline,
    // still yields a last, empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
        // A CR before the newline is dropped, so CRLF text wraps the same as LF text.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        std::string line;
        for (std::string piece : pieces(paragraph)) {
            while (!piece.empty()) {
                // Trailing spaces stay in the line so the next word follows its space, but they
                // are left out of the measured width.
                std::string trial = line + piece;
                std::string shown = trial;
                trimRight(shown);
                if (widthOf(shown) <= width) {
                    line = trial;
                    break;
                }
                // A piece that does not fit closes the current line and is tried again at the
                // start of an empty one.
                if (!line.empty()) {  // the piece starts the next line
                    trimRight(line);
                    lines.push_back(line);
                    line.clear();
                    continue;
                }
                // Only a piece alone on its line and still too wide is cut; the rest goes round
                // the loop again.
                std::size_t cut = fittingChars(piece, width);  // longer than a whole line
                lines.push_back(piece.substr(0, cut));
                piece.erase(0, cut);
            }
        }
        trimRight(line);
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (lines.size() > maxLines) {
        // At least one line is kept, even when maxLines is 0.
        lines.resize(std::max<std::size_t>(maxLines, 1));
        lines.back() += "…";
    }
    return lines;
}

}  // namespace

MessageBoxDialog::MessageBoxDialog(const std::string& text, const std::string& title,
                                   MsgButtons buttons, MsgIcon icon, int screenWidth,
                                   int screenHeight)
    : Dialog(title, 0, 0), buttons_(buttons),
      result_(buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok) {
    int signRoom = icon == MsgIcon::None ? 0 : 2 * kSignRadius + 20;
    // The text width is capped at 640 and at what the screen leaves after margins, padding and the
    // sign.
    int maxText = std::min(640, screenWidth - 2 * kDialogMargin - 48 - signRoom - 40);
    // Height left after margins, the 52-pixel heading, gaps and the button row; divided by the
    // line height it gives the line limit, at least one.
    int room = screenHeight - 2 * kDialogMargin - 52 - 16 - kButtonRow - 40;
    lines_ = wrapText(text, maxText, std::size_t(std::max(room / kLineHeight, 1)));
    int textW = 0;
    for (const auto& l : lines_) textW = std::max(textW, widthOf(l));

    yes.caption = "Ano", yes.glyph = look::Glyph::Check;
    no.caption = "Ne", no.glyph = look::Glyph::Cross;
    ok.caption = "OK", ok.glyph = look::Glyph::Check;
    std::vector<RoundButton*> row =
        buttons == MsgButtons::YesNo ? std::vector<RoundButton*>{&yes, &no} : std::vector<RoundButton*>{&ok};
    int rowW = 0;
    // Each button counts a 16-pixel gap, half of which falls on either side once the row is
    // centred.
    for (RoundButton* b : row) rowW += RoundButton::widthFor(b->caption, kButtonRadius) + 16;

    int headingW = platform::measureText(look::kHeadingFont, title).w;
    // The panel is at least 360 wide, wide enough for the text with its sign, the heading and the
    // button row, then capped by the screen.
    int panelW = std::max({360, signRoom + textW + 48, headingW + 48, rowW + 48});
    panelW = std::min(panelW, screenWidth - 2 * kDialogMargin);
    // The text area is never shorter than the sign, even with fewer lines.
    int textH = std::max(int(lines_.size()) * kLineHeight, icon == MsgIcon::None ? 0 : 2 * kSignRadius);
    int panelH = 52 + 12 + textH + 12 + kButtonRow + 8;
    clientWidth = panelW + 2 * kDialogMargin;
    clientHeight = std::min(panelH, screenHeight - 2 * kDialogMargin) + 2 * kDialogMargin;
    // The first control, the panel, is stretched over the whole client area.
    controls().front()->rect = Rect{0, 0, clientWidth, clientHeight};  // the panel

    Rect b = body();
    text_.box = this;
    text_.icon = icon;
    text_.enabled = false;
    add(text_, Rect{b.x, b.y + 12, b.w, textH}, "text");
    // The buttons in the middle of the bottom row, Ano first.
    int x = kDialogMargin + (panelW - rowW) / 2 + 8;
    int y = clientHeight - kDialogMargin - 8 - kButtonRow;
    int tab = 0;
    for (RoundButton* btn : row) {
        btn->radius = kButtonRadius;
        int w = RoundButton::widthFor(btn->caption, kButtonRadius);
        add(*btn, Rect{x, y, w, kButtonRow}, btn->caption);
        // Tab order follows the row, so Ano comes before Ne.
        btn->tabIndex = tab++;
        x += w + 16;
    }
    yes.onClick = [this] { answer(MsgResult::Yes); };
    no.onClick = [this] { answer(MsgResult::No); };
    ok.onClick = [this] { answer(MsgResult::Ok); };
    onKeyDown = [this](const KeyEvent& e) { return key(e); };
    onController = [this](const InputEvent& e) { return pad(e); };
}

void MessageBoxDialog::answer(MsgResult r) {
    // The result is set before close, so anything reading it after the box closes sees the choice.
    result_ = r;
    close();
}

bool MessageBoxDialog::key(const KeyEvent& e) {
    bool question = buttons_ == MsgButtons::YesNo;
    switch (e.keyCode) {
    // Escape gives the same answer as the default result: No or Ok.
    case vk::Escape: answer(question ? MsgResult::No : MsgResult::Ok); return true;
    case vk::Left: case vk::Right: case vk::Up: case vk::Down:
        // Arrows swap focus between the two buttons; in an OK box they are still taken but do
        // nothing.
        if (question) setFocus(focus() == &yes ? &no : &yes);
        return true;
    case vk::A:
        // A and N answer Ano and Ne. With Ctrl or Alt held they do nothing but are still taken in
        // a question box; in an OK box they are not handled.
        if (question && !e.ctrl && !e.alt) answer(MsgResult::Yes);
        return question;
    case 'N':
        if (question && !e.ctrl && !e.alt) answer(MsgResult::No);
        return question;
    default: return false;
    }
}

bool MessageBoxDialog::pad(const InputEvent& e) {
    namespace pb = platform::pad;
    // Every controller event is taken, so none reaches what lies under the box.
    if (e.kind != InputEvent::Kind::ControllerButtonDown) return true;  // the box takes it all
    bool question = buttons_ == MsgButtons::YesNo;
    switch (e.control) {
    case pb::A: answer(question ? MsgResult::Yes : MsgResult::Ok); break;
    case pb::B: case pb::Back: answer(question ? MsgResult::No : MsgResult::Ok); break;
    case pb::Start:
        // Start clicks the focused round button, if it has a handler.
        if (RoundButton* f = dynamic_cast<RoundButton*>(focus()); f && f->onClick) f->onClick();
        break;
    case pb::DpadLeft: case pb::DpadRight: case pb::DpadUp: case pb::DpadDown:
        if (question) setFocus(focus() == &yes ? &no : &yes);
        break;
    default: break;
    }
    return true;
}

// The sign at the left as a round badge like the screens' help button, the lines beside it.
void MessageBoxDialog::Text::paint(Surface& dst, bool) {
    int x = rect.x;
    if (icon != MsgIcon::None) {
        // The badge sits at the top left, its centre one radius in from the corner.
        double cx = rect.x + kSignRadius, cy = rect.y + kSignRadius;
        look::roundButton(dst, cx, cy, kSignRadius,
                          icon == MsgIcon::Question ? look::Glyph::Question : look::Glyph::Info);
        x += 2 * kSignRadius + 20;
    }
    int textH = int(box->lines_.size()) * kLineHeight;
    // The lines are centred in the area's height: one line beside the 44-pixel sign starts 10
    // pixels down.
    int y = rect.y + std::max(0, (rect.h - textH) / 2);
    for (const std::string& line : box->lines_) {
        look::shadowText(dst, look::kTextFont, line, Rect{x, y, rect.x + rect.w - x, kLineHeight},
                         look::kInk);
        y += kLineHeight;
    }
}

}  // namespace tk
