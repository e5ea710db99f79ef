#include "toolkit/message_text.h"

#include <vector>

namespace platform {
namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where each character of a line starts, and the line's end.
std::vector<std::size_t> characterStarts(std::string_view line) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (!continuationByte(line[i])) starts.push_back(i);
    starts.push_back(line.size());
    return starts;
}

// Breaks one line of the text (no '\n' in it) into pieces of at most `columns` characters.
void wrapLine(std::string_view line, std::size_t columns, std::vector<std::string>& out) {
    while (true) {
        const std::vector<std::size_t> starts = characterStarts(line);
        const std::size_t length = starts.size() - 1;
        if (length <= columns) {
            out.emplace_back(line);
            return;
        }
        // The last chance to break among the first columns + 1 characters: a space there
        // may go, as the line ends on it; a separator stays at the line's end.
        std::size_t cut = starts[columns], resume = cut;
        for (std::size_t k = columns + 1; k > 0; --k) {
            const char c = line[starts[k - 1]];
            if (k <= columns && (c == '/' || c == '\\')) {
                cut = resume = starts[k];
                break;
            }
            if (c == ' ' && k - 1 > 0) {
                cut = starts[k - 1];
                resume = starts[k];
                break;
            }
        }
        out.emplace_back(line.substr(0, cut));
        line.remove_prefix(resume);
    }
}

}  // namespace

std::string wrapMessageText(std::string_view text, std::size_t columns, std::size_t maxLines) {
    if (columns == 0) columns = 1;
    std::vector<std::string> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        std::string_view line = text.substr(from, end == std::string_view::npos ? text.npos : end - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        wrapLine(line, columns, lines);
        if (end == std::string_view::npos) break;
        from = end + 1;
    }
    if (maxLines > 0 && lines.size() > maxLines) {
        lines.resize(maxLines);
        lines.back() += "…";
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace platform
