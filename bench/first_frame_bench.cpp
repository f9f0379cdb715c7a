// How long the toy takes from launch to its first frame in a window, against a bare program that opens a window
// with a GL context and shows one cleared frame, each a process of its own that ends after that frame, so both
// pay for loading the GL driver. It needs a display at least 2,100 pixels tall (Xvfb's -screen 0 1200x2200x24),
// so neither window is shrunk to fit the desktop.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tests/support/TemporaryFolder.h"

extern char** environ;

namespace {

constexpr std::string_view BareFlag = "--bare-first-frame";
std::string self;

// The bare program: what any windowed GL program pays before its first frame shows, at the toy's window size.
int BareFirstFrame() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1080, 1920,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    using Finish = void (*)();
    reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"))(0.99f, 0.9f, 0.95f, 1.0f);
    reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"))(0x00004000 /* GL_COLOR_BUFFER_BIT */);
    SDL_GL_SwapWindow(window);
    reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

void Run(benchmark::State& state, std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not run to its end (no display?)");
            return;
        }
    }
}

void BM_ToyFirstWindowedFrame(benchmark::State& state) {
    const squish::testing::TemporaryFolder data;
    Run(state, {squish::testing::BuildPaths::Program(), "--frames", "1", "--width", "1080", "--height", "1920",
                "--data-dir", data.Path().string()});
}
BENCHMARK(BM_ToyFirstWindowedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_BareFirstWindowedFrame_Reference(benchmark::State& state) { Run(state, {self, std::string(BareFlag)}); }
BENCHMARK(BM_BareFirstWindowedFrame_Reference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1] == BareFlag) return BareFirstFrame();
    self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
