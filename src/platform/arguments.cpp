// The command line as UTF-8: see arguments.h.
#include "platform/arguments.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace platform {

#ifdef _WIN32

namespace {

// Length -1 makes the first call count the terminator; n of 1 is an empty string, 0 a failure.
std::string narrow(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
    // Drops the terminator written by the second call: "Jízda" gives n = 7 and keeps 6 bytes.
    out.resize(std::size_t(n - 1));
    return out;
}

}  // namespace

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
    int n = 0;
    // When the wide line cannot be split, main()'s code-page arguments are kept.
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i) args_.push_back(narrow(wide[i]));
        LocalFree(wide);
    } else {
        args_.assign(argv, argv + argc);
    }
    // Taken after args_ stops growing, so no pointer moves.
    for (auto& a : args_) pointers_.push_back(a.data());
    pointers_.push_back(nullptr);
}

#else

Utf8Arguments::Utf8Arguments(int argc, char** argv) : args_(argv, argv + argc) {
    for (auto& a : args_) pointers_.push_back(a.data());
    pointers_.push_back(nullptr);
}

#endif

}  // namespace platform
