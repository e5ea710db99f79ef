/*
 * Converts a room number to six base-24 symbols, most significant first, and parses them back in
 * the same order.
 */
#include "net/room_code.h"

#include <cstring>

namespace net {

static_assert(kRoomCodeSymbols == 24);

std::string roomCodeText(std::uint32_t code) {
    std::string s(kRoomCodeLength + 1, '-');
    code %= kRoomCodeCount;
    for (int i = kRoomCodeLength - 1; i >= 0; --i) {
        // Symbols 0–2 fill slots 0–2; later ones skip slot 3, which keeps its dash.
        s[std::size_t(i < 3 ? i : i + 1)] = kRoomCodeAlphabet[code % kRoomCodeSymbols];
        code /= kRoomCodeSymbols;
    }
    return s;
}

std::optional<std::uint32_t> parseRoomCode(const std::string& typed) {
    std::uint32_t code = 0;
    int symbols = 0;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // strchr would match the terminator for a null char, giving index 24.
        const char* at = c ? std::strchr(kRoomCodeAlphabet, c) : nullptr;
        if (!at || ++symbols > kRoomCodeLength) return std::nullopt;
        code = code * kRoomCodeSymbols + std::uint32_t(at - kRoomCodeAlphabet);
    }
    if (symbols != kRoomCodeLength) return std::nullopt;
    return code;
}

}  // namespace net
