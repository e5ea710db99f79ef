// The text form of a replay, written and read back. Version 2, written now:
//
//   kelove-replay 2
//   game 1.1.0
//   level icybridge.kel 5f0e...         (file name, FNV-1a 64 of its bytes)
//   picture icybridge.png 93a1...
//   mode classic|sniper|ctf
//   guided 1
//   clouds 1
//   limit 160
//   seed 1234
//   date 2026-12-13T14:05:09Z
//   --
//   1 c2 *11           frames 1 to 11: no key, two cloud ticks each
//   12 1:U+ 2:L-,F c2  blue presses up; yellow lets left go and fires; two cloud ticks
//   50 s c2            the one-second clock (s), reload (r), pickup (p); cloud ticks (cN)
//   50 sum <16 hex> <14 x 4 hex>   the state after frame 50
//   60 -               a frame with nothing in it
//   97 escape          after frame 97 the abandon question was answered Yes
//   97 end <16 hex> <14 x 4 hex> <blue result> <yellow result>
//
// Version 1, still read:
//
//   kelove-replay 1
//   game 1.1.0
//   level icybridge.kel 5f0e...         (file name, FNV-1a 64 of its bytes)
//   picture icybridge.png 93a1...
//   mode classic|sniper|ctf
//   guided 1
//   clouds 1
//   limit 160
//   seed 1234
//   date 2026-12-13T14:05:09Z
//   --
//   12a 1 up+          blue presses up before frame 12 is drawn (a) ...
//   12b 2 left-        ... yellow lets left go after frame 12 was advanced (b)
//   40a 1 fire
//   50b tick second    (second, reload, pickup, cloud)
//   51a tick cloud *9/2  (nine cloud ticks two points apart: 51a, 52a, ... 59a; /1 is
//                        every point: 51a, 51b, 52a, ...)
//   50b sum <16 hex> <15 x 4 hex>
//   97a escape         (the abandon question answered Yes)
//   8001b end <16 hex> <15 x 4 hex> <blue result> <yellow result>
#pragma once
#include <string>
#include <string_view>

#include "replay/replay.h"

namespace replay {

std::string toText(const Replay& r);

struct ParseResult {
    bool ok = false;
    Replay replay;
    std::string error;  // Czech is for players; this is for the command line: English
};

// Never throws, never trusts the text: any fault gives ok false and one line of reason.
ParseResult parseText(std::string_view text);

}  // namespace replay
