// The desktop's file-open dialog: zenity on Linux and other Unix desktops, the common
// dialog on Windows. zenity is started directly with an argument vector, never through a
// shell, so nothing in a title or a filter can change what runs.
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"

#ifdef _WIN32
#include <SDL_syswm.h>
#include <windows.h>
#include <commdlg.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// Declared here so posix_spawnp can hand zenity this process's environment.
extern char** environ;
#endif

namespace platform {
namespace {

// One named group of glob patterns. In the patterns-only form, the name is the whole filter text.
struct FilterEntry {
    std::string name;
    std::vector<std::string> patterns;
};

// "Hudba|*.mp3;*.wav|Vše|*.*" (name and patterns in pairs, as the Windows dialog takes
// them), or only patterns: "*.mp3,*.wav".
std::vector<FilterEntry> parseFilter(const std::string& filter) {
    // Breaks the text at any of the separator characters and drops empty parts. It skips spaces
    // only at the start of a part, so "*.mp3, *.wav" gives "*.mp3" and "*.wav".
    auto split = [](const std::string& s, const std::string& seps) {
        std::vector<std::string> parts;
        std::string cur;
        for (char c : s) {
            if (seps.find(c) != std::string::npos) {
                if (!cur.empty()) parts.push_back(cur);
                cur.clear();
            } else if (c != ' ' || !cur.empty()) {
                cur += c;
            }
        }
        if (!cur.empty()) parts.push_back(cur);
        return parts;
    };
    std::vector<FilterEntry> out;
    // Without '|', the whole text is one entry named by itself. Text that is empty or only
    // separators gives no entry at all.
    if (filter.find('|') == std::string::npos) {
        auto pats = split(filter, ",;");
        if (!pats.empty()) out.push_back({filter, pats});
        return out;
    }
    auto parts = split(filter, "|");
    // Names and pattern lists are taken two at a time, so a trailing name with no patterns after
    // it is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], split(parts[i + 1], ",;")});
    return out;
}

}  // namespace

#ifdef _WIN32

// The first call asks for the length including the terminator, and the resize removes it. If
// conversion fails, n is 0 and the result is an empty string.
static std::wstring widen(const std::string& s) {
    int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(std::size_t(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), n);
    w.resize(w.size() - 1);
    return w;
}

// The dialog's owner window. Null when there is no window or it is not a Windows window, and then
// the dialog has no owner.
static HWND nativeWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS)
        return info.info.win.window;
    return nullptr;
}

std::optional<std::string> desktopFileDialog(const std::string& title, const std::string& filter,
                                             bool& started, SDL_Window* owner) {
    // The dialog wants "name\0patterns\0" pairs with the patterns joined by ';'. The whole list
    // ends with one more \0.
    std::wstring spec;
    for (const auto& f : parseFilter(filter)) {
        std::string pats;
        for (const auto& p : f.patterns) pats += (pats.empty() ? "" : ";") + p;
        spec += widen(f.name) + L'\0' + widen(pats) + L'\0';
    }
    spec += L'\0';
    std::wstring wtitle = widen(title);
    // Starts empty so the dialog proposes no file name.
    wchar_t file[MAX_PATH * 4] = L"";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = nativeWindow(owner);
    ofn.lpstrFilter = spec.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = DWORD(std::size(file));
    ofn.lpstrTitle = wtitle.c_str();
    // Only existing files can be picked, and browsing leaves the process's working directory as it
    // was.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    // On Windows the dialog counts as shown even when the user cancels it.
    started = true;
    if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    int n = WideCharToMultiByte(CP_UTF8, 0, file, -1, nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, file, -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

#else

std::optional<std::string> desktopFileDialog(const std::string& title, const std::string& filter,
                                             bool& started, SDL_Window*) {
    // Stays false unless zenity ran and exited with 0 or 1. This lets a caller tell a missing
    // zenity from a cancel.
    started = false;
    // GTK's own default is larger than a 1024 x 768 screen, and without a window manager
    // the dialog's buttons would lie below its edge.
    std::vector<std::string> args{"zenity", "--file-selection", "--title=" + title,
                                  "--width=" + std::to_string(kFileDialogWidth),
                                  "--height=" + std::to_string(kFileDialogHeight)};
    auto filters = parseFilter(filter);
    for (const auto& f : filters) {
        // zenity's filter form: "name | pattern pattern".
        std::string arg = "--file-filter=" + f.name + " |";
        for (const auto& p : f.patterns) arg += " " + p;
        args.push_back(arg);
    }
    // When filters were given, a catch-all filter for every file follows them.
    if (!filters.empty()) args.push_back("--file-filter=Všechny soubory | *");
    std::vector<char*> argv;
    // These pointers point into the strings in args, so args must stay alive until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    // Both pipe ends are close-on-exec. The dup2 onto stdout gives the child a copy without that
    // flag, so zenity keeps only its stdout.
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // zenity's stderr goes to /dev/null.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "zenity", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading. While it stays open, read never
    // reaches end of file.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buf[4096];
    // Reads until end of file, retries after EINTR, and stops on any other error.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buf, std::size_t(n));
    }
    close(out[0]);
    int status = 0;
    // Reaps the child, retrying when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status)) return std::nullopt;
    int code = WEXITSTATUS(status);
    // 0: a file was chosen; 1: cancelled. Anything else: zenity could not show itself.
    started = code == 0 || code == 1;
    if (code != 0) return std::nullopt;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) return std::nullopt;
    return text;
}

#endif

}  // namespace platform
