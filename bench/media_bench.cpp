// What text and sound cost inside a frame. Baselines: a plain copy of a label-sized block
// for drawing a HUD label, and a request for an effect already decoded for a new one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sound_sdl.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

void BM_LabelBlockCopy(benchmark::State& state) {
    Surface frame(800, 600), label(49, 25, rgb(255, 255, 255));
    for (auto _ : state) {
        blitCopy(frame, 368, 556, label);
        benchmark::DoNotOptimize(frame.row(556));
    }
}
BENCHMARK(BM_LabelBlockCopy);

// The remaining-time label of the HUD, drawn anew each frame.
void BM_HudLabelText(benchmark::State& state) {
    Surface frame(800, 600);
    const Font font{FontFace::Hud, 12};
    for (auto _ : state) {
        drawTextIn(frame, font, "158", Rect{368, 556, 49, 25}, rgb(255, 255, 255), Align::Center);
        benchmark::DoNotOptimize(frame.row(556));
    }
}
BENCHMARK(BM_HudLabelText);

// The game's own effects in the source tree. Not found from __FILE__: a compiler cache
// that rewrites paths relative to the build folder makes that a relative path.
std::string effectFile(const char* name) {
    return (fs::path(KELOVE_SOURCE_DIR) / "SFX" / name).string();
}

std::unique_ptr<SoundDevice> silentOutput() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = makeSdlSoundDevice();
    device->init(0);
    return device;
}

void BM_EffectAlreadyDecoded(benchmark::State& state, const char* name) {
    auto device = silentOutput();
    const std::string path = effectFile(name);
    device->openFile(0, path);
    for (auto _ : state) {
        device->openFile(0, path);
        device->setVolume(0, 50);
        device->play(0, false);
    }
}
BENCHMARK_CAPTURE(BM_EffectAlreadyDecoded, vystrel, "vystrel.mp3");

// Each request names a file the device has not seen, as every request would cost if
// effects were opened anew each time.
void BM_EffectFirstRequest(benchmark::State& state, const char* name) {
    auto device = silentOutput();
    fs::path dir = fs::temp_directory_path() / "kelove-bench-sfx";
    fs::create_directories(dir);
    long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::path copy = dir / (std::to_string(n++) + ".mp3");
        fs::copy_file(effectFile(name), copy, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        device->openFile(0, copy.string());
        device->setVolume(0, 50);
        device->play(0, false);
    }
    device.reset();
    fs::remove_all(dir);
}
// The shot, heard most often, and the applause, the longest.
BENCHMARK_CAPTURE(BM_EffectFirstRequest, vystrel, "vystrel.mp3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EffectFirstRequest, potlesk, "potlesk.mp3")->Unit(benchmark::kMicrosecond);

}  // namespace
