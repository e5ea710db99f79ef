// Feeds any bytes to the profile reader and writer as the contents of a file, held in
// memory: the file functions are thin shells around the same code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The names the game asks for, plus ones the input may hold in odd spellings; each
    // input asks for two pairs of them, chosen by its first bytes, and a caller's buffer
    // from nothing to roomy.
    const char* sections[] = {"nastav", "0", "", " A\t"};
    const char* keys[] = {"zvuk", "soubor", "", ";x"};
    const int bufferSizes[] = {0, 2, 500};
    const unsigned pick = size ? data[0] ^ (size > 1 ? data[1] << 4 : 0) : 0;
    for (unsigned n = 0; n < 2; ++n) {
        const unsigned p = pick >> (n * 4);
        const char* s = sections[p & 3];
        const char* k = keys[(p >> 2) & 3];
        (void)profileIntFromText(text, s, k, 7);
        (void)profileStringFromText(text, s, k, "def ", bufferSizes[(size + n) % 3]);
    }
    const std::string value(text.substr(0, 64));
    std::string written = rewriteProfileSection(text, value, {"k=v"});
    written = rewriteProfileSection(written, "nastav", {"zvuk=1", "soubor=" + value, ""});
    // What was written must read back as written for the key the writer owns.
    if (profileIntFromText(written, "nastav", "zvuk", 0) != 1) __builtin_trap();
    return 0;
}
