// The live options a match reads while it runs. The shell fills them from its screens'
// controls (game selection, settings); tests set them directly. The match never copies
// them: each rule asks at the moment it needs to know.
#pragma once
#include <string>

namespace options {

class Source {
public:
    virtual ~Source() = default;
    virtual bool sniperMode() = 0;      // Form1.Option1
    virtual bool ctfMode() = 0;         // Form1.Option3
    virtual bool guidedShots() = 0;     // Form1.Check1
    virtual std::string levelName() = 0;  // Form1.Image2's tag
    virtual bool clouds() = 0;          // nastav.mraky
};

// Plain values, for tests and for the developers' direct start.
struct Fixed : Source {
    bool sniper = false, ctf = false, guided = true, cloudsOn = true;
    std::string level = "icybridge";
    bool sniperMode() override { return sniper; }
    bool ctfMode() override { return ctf; }
    bool guidedShots() override { return guided; }
    std::string levelName() override { return level; }
    bool clouds() override { return cloudsOn; }
};

void setSource(Source* source);  // nullptr: classic mode, guided shots, clouds, icybridge

bool sniperMode();
bool ctfMode();
bool guidedShots();
std::string levelName();
bool clouds();

}  // namespace options
