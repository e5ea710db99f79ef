// The text of a message box laid out in lines short enough for the box to stay on a
// 1024 x 768 screen: the system boxes never wrap, so a long path would make one box
// thousands of pixels wide.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// About 7 pixels a character in the boxes' font: 90 make a box of some 650 pixels, and 40
// lines of text stay within the screen's height.
constexpr std::size_t kMessageColumns = 90;
constexpr std::size_t kMessageLines = 40;

// The text (UTF-8) with every line at most `columns` characters long. A long line breaks
// after the last path separator ('/' or '\') or at the last space that fits (the space
// goes); a word with neither is cut at `columns`. The text's own line breaks stay. Lines
// beyond `maxLines` are left out and the last one kept ends in "…".
std::string wrapMessageText(std::string_view text, std::size_t columns = kMessageColumns,
                            std::size_t maxLines = kMessageLines);

}  // namespace platform
