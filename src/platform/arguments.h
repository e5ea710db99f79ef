// The program's command line as UTF-8. Linux hands it over as it was typed; Windows hands
// main() the arguments in the system's code page, which loses a level named "Jízda", so
// there they are read again from the wide command line.
#pragma once
#include <string>
#include <vector>

namespace platform {

class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int argc() const { return int(args_.size()); }
    // argv[argc] is a null pointer, as main() gets it.
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> args_;
    std::vector<char*> pointers_;
};

}  // namespace platform
