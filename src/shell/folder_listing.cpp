/*
 * Builds the chooser's view of one folder: it resolves the folder to an absolute, normalised UTF-8
 * path, reads its entries through std::filesystem with error codes rather than exceptions, keeps
 * sub-folders and files of the wanted extensions, and sorts them with a key that puts Czech
 * letters beside their plain ones. The companion helpers step up a level, join a name to a folder
 * and pick the first folder to show, each working on UTF-8 strings converted through the
 * platform's path helpers.
 */
#include "shell/folder_listing.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/file_names.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// A sort key for a UTF-8 name: ASCII letters in lower case, and the Czech letters with a
// diacritic placed just after their plain letter ("č" after "c", before "d").
std::string sortKey(const std::string& name) {
    // Each letter maps to its plain letter followed by '~', which is above every ASCII letter. So
    // "čas" gives "c~as", after every "c" word (even "cz") and still before any "d". The letters
    // with a second diacritic, "ě" and "ů", get "~~" so they come after "é" and "ú".
    static const char* const kLetters[][2] = {
        {"á", "a~"}, {"Á", "a~"}, {"č", "c~"}, {"Č", "c~"}, {"ď", "d~"}, {"Ď", "d~"},
        {"é", "e~"}, {"É", "e~"}, {"ě", "e~~"}, {"Ě", "e~~"}, {"í", "i~"}, {"Í", "i~"},
        {"ň", "n~"}, {"Ň", "n~"}, {"ó", "o~"}, {"Ó", "o~"}, {"ř", "r~"}, {"Ř", "r~"},
        {"š", "s~"}, {"Š", "s~"}, {"ť", "t~"}, {"Ť", "t~"}, {"ú", "u~"}, {"Ú", "u~"},
        {"ů", "u~~"}, {"Ů", "u~~"}, {"ý", "y~"}, {"Ý", "y~"}, {"ž", "z~"}, {"Ž", "z~"}};
    std::string key;
    // At each position the table is tried first, comparing raw UTF-8 bytes; other bytes, including
    // other multi-byte letters, pass through one at a time, and only A to Z are lowered.
    for (std::size_t i = 0; i < name.size();) {
        bool replaced = false;
        for (const auto& l : kLetters) {
            std::size_t n = std::char_traits<char>::length(l[0]);
            if (name.compare(i, n, l[0]) == 0) {
                key += l[1];
                i += n;
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        char c = name[i++];
        key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return key;
}

std::string lowerExtension(const std::string& name) {
    std::size_t dot = name.rfind('.');
    // A name with no dot, or whose only dot leads the name (".mp3"), has no extension; "Song.MP3"
    // gives "mp3", and a trailing dot gives an empty extension.
    if (dot == std::string::npos || dot == 0) return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext;
}

}  // namespace

FolderListing listFolder(const std::string& folder, const std::vector<std::string>& extensions) {
    FolderListing out;
    std::error_code ec;
    fs::path path = fs::absolute(platform::pathFromUtf8(folder), ec);
    // If the folder cannot be made absolute, the path is used as given, so a bad name still
    // reaches the iterator and is reported there.
    if (ec) path = platform::pathFromUtf8(folder);
    out.folder = platform::utf8FromPath(path.lexically_normal());
    // Drops a trailing separator ("/music/" becomes "/music") but keeps the one that is the root
    // itself, so "/" and "C:\" stay whole.
    if (out.folder.size() > 1 && (out.folder.back() == '/' || out.folder.back() == '\\') &&
        path.lexically_normal() != path.lexically_normal().root_path())
        out.folder.pop_back();
    fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        out.error = ec.message();
        return out;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string name = platform::utf8FromPath(it->path().filename());
        // Entries with a leading dot are hidden and never listed.
        if (name.empty() || name[0] == '.') continue;
        std::error_code kindError;
        // An entry whose kind cannot be read fails both tests and is skipped without failing the
        // whole listing.
        if (it->is_directory(kindError)) {
            out.entries.push_back({name, true});
        } else if (it->is_regular_file(kindError) &&
                   std::find(extensions.begin(), extensions.end(), lowerExtension(name)) != extensions.end()) {
            out.entries.push_back({name, false});
        }
    }
    if (ec) {  // a folder that fails half way is shown as unreadable, not half listed
        out.entries.clear();
        out.error = ec.message();
        return out;
    }
    std::sort(out.entries.begin(), out.entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        // Folders sort before files; names with equal keys, such as "A.mp3" and "a.mp3", fall back
        // to a byte comparison so the order is fixed.
        if (a.folder != b.folder) return a.folder;
        std::string ka = sortKey(a.name), kb = sortKey(b.name);
        return ka != kb ? ka < kb : a.name < b.name;
    });
    return out;
}

std::string parentFolder(const std::string& folder) {
    fs::path p = platform::pathFromUtf8(folder).lexically_normal();
    // A path ending in a separator has an empty file name, so it is trimmed first; otherwise
    // "/a/b/" would give "/a/b" as its own parent.
    if (p.has_filename() == false && p.has_parent_path()) p = p.parent_path();
    if (p == p.root_path() || !p.has_parent_path()) return {};
    fs::path parent = p.parent_path();
    // Guards paths whose parent is themselves, which would otherwise let the chooser go up
    // forever.
    if (parent == p) return {};
    return platform::utf8FromPath(parent);
}

std::string childPath(const std::string& folder, const std::string& name) {
    return platform::utf8FromPath(platform::pathFromUtf8(folder) / platform::pathFromUtf8(name));
}

std::string startFolder(const std::string& file) {
    std::error_code ec;
    if (!file.empty()) {
        fs::path parent = platform::pathFromUtf8(file).parent_path();
        // The parent must exist as a folder now; a file chosen before whose folder has since gone
        // falls through to the home folder.
        if (!parent.empty() && fs::is_directory(parent, ec)) return platform::utf8FromPath(parent);
    }
#ifdef _WIN32
    const wchar_t* home = _wgetenv(L"USERPROFILE");
    if (home && *home && fs::is_directory(fs::path(home), ec)) return platform::utf8FromPath(fs::path(home));
#else
    const char* home = std::getenv("HOME");
    if (home && *home && fs::is_directory(fs::path(home), ec)) return home;
#endif
    // With current_path failing as well, the error-code form returns an empty path, giving an
    // empty string.
    return platform::utf8FromPath(fs::current_path(ec));
}

}  // namespace shell
