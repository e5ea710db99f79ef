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
    // The names the game asks for, plus ones the input may hold in odd spellings.
    const char* sections[] = {"nastav", "0", "", " A\t"};
    const char* keys[] = {"zvuk", "soubor", "", ";x"};
    for (const char* s : sections) {
        for (const char* k : keys) {
            (void)profileIntFromText(text, s, k, 7);
            for (int bufferSize : {0, 2, 500}) (void)profileStringFromText(text, s, k, "def ", bufferSize);
        }
    }
    const std::string value(text.substr(0, 64));
    std::string written = rewriteProfileSection(text, value, {"k=v"});
    written = rewriteProfileSection(written, "nastav", {"zvuk=1", "soubor=" + value, ""});
    // What was written must read back as written for the key the writer owns.
    if (profileIntFromText(written, "nastav", "zvuk", 0) != 1) __builtin_trap();
    return 0;
}
