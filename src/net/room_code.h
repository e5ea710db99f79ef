// A room's code: what the host reads out to a friend and the friend types, e.g. "K7P-2MX".
// Six symbols from an alphabet without look-alikes (no 0/O, 1/I/L, 5/S, 8/B, 2/Z, U/V),
// so a code read over the phone or from a blurred screen is typed right. On the wire it is
// a number below kRoomCodeCount.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace net {

inline constexpr char kRoomCodeAlphabet[] = "ACDEFGHJKMNPQRTWXY234679";
inline constexpr int kRoomCodeSymbols = sizeof kRoomCodeAlphabet - 1;
inline constexpr int kRoomCodeLength = 6;
inline constexpr std::uint32_t kRoomCodeCount = 24u * 24 * 24 * 24 * 24 * 24;  // 191 102 976

// "K7P-2MX" for a number below kRoomCodeCount.
std::string roomCodeText(std::uint32_t code);
// What a player typed: upper or lower case, with or without the dash and spaces. Nothing
// for anything else (a symbol outside the alphabet, too few or too many).
std::optional<std::uint32_t> parseRoomCode(const std::string& typed);

}  // namespace net
