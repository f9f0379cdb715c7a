#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/CallbackList.h"
#include "engine/scene/Subsystem.h"

namespace engine {

class World;

// The application as the platform sees it: where its data lives, its frame rate, its package identifier,
// opening addresses and quitting. The app fills the settings before the first scene loads.
class Application : public Subsystem {
public:
    static constexpr const char* UrlLogFile = "urls.log";
    static constexpr const char* DefaultUrlOpener = "xdg-open";

    explicit Application(World& world);
    ~Application() override;

    // The folder that receives preferences and service outputs, created when missing. Without one (most unit
    // tests), services keep what they would write in memory only.
    void SetDataPath(const std::filesystem::path& folder);
    const std::filesystem::path& DataPath() const { return dataPath; }
    bool HasDataPath() const { return !dataPath.empty(); }
    // A file of that name in the data dir; empty without a data dir.
    std::filesystem::path DataFilePath(std::string_view name) const;

    // A desktop hands web addresses to the desktop's opener; any other run only records them.
    void SetDesktop(bool value) { desktop = value; }
    bool IsDesktop() const { return desktop; }
    // The program that opens web addresses on a desktop, found on the PATH unless a path is given.
    void SetUrlOpener(std::string program) { urlOpener = std::move(program); }
    // The platform's own way of opening web addresses, in place of the opener (the browser build opens a new
    // tab); the same addresses reach it. An empty function restores the opener.
    using UrlLauncher = std::function<void(const std::string&)>;
    void SetUrlLauncher(UrlLauncher launcher) { urlLauncher = std::move(launcher); }

    // Frames per second a windowed run aims at; -1 leaves the rate to the display: its vsync, or where vsync isn't
    // honoured, the window holding frames to its refresh rate.
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return targetFrameRate; }

    // The build's package identifier, the one the store knows the application by.
    static std::string Identifier();

    // Records the address in urls.log; on a desktop, http and https addresses go to the opener as an
    // argument vector (never through a shell) and other schemes are refused with a log line.
    void OpenURL(const std::string& url);
    // Every address handed over in this run, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls; }

    // The run ends after the current frame, with exit status 0.
    void Quit();

    // The program going to the background (a window minimized or hidden, an app switched away) or coming back.
    // A program in the background may be ended without another word, so what must last is saved on the way.
    void SetInBackground(bool inBackground);
    bool IsInBackground() const { return inBackground; }
    // Called with the new state at every change.
    CallbackList<void(bool)> OnBackgroundChanged;

private:
    void Launch(const std::string& url);
    void ReapOpeners();

    World& world;
    std::filesystem::path dataPath;
    std::string urlOpener = DefaultUrlOpener;
    UrlLauncher urlLauncher;
    std::vector<std::string> openedUrls;
    std::vector<pid_t> openers;
    int targetFrameRate = -1;
    bool desktop = false;
    bool inBackground = false;
};

}  // namespace engine
