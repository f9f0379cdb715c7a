#include "engine/services/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/services/DataFile.h"

extern char** environ;

namespace engine {
namespace {

// Lowercased, so "HTTPS://" counts as the web scheme it is.
std::string SchemeOf(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

bool IsWebAddress(std::string_view url) {
    const std::string scheme = SchemeOf(url);
    return (scheme == "http" || scheme == "https") && url.substr(scheme.size()).starts_with("://");
}

// A control character would split the address across lines of urls.log or smuggle more into the opener.
bool HasControlCharacters(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

Application::Application(World& world) : world(world) {}

Application::~Application() { ReapOpeners(); }

void Application::SetDataPath(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log::Error("could not create the data dir " + folder.string() + ": " + error.message());
    dataPath = folder;
}

std::filesystem::path Application::DataFilePath(std::string_view name) const {
    return dataPath.empty() ? std::filesystem::path() : dataPath / name;
}

std::string Application::Identifier() { return SQUISH_PACKAGE_ID; }

void Application::OpenURL(const std::string& url) {
    if (HasControlCharacters(url)) {
        Log::Warning("refused to open an address with control characters in it");
        return;
    }
    openedUrls.push_back(url);
    if (HasDataPath()) DataFile::AppendLine(DataFilePath(UrlLogFile), url);
    if (!desktop) return;
    if (!IsWebAddress(url)) {
        Log::Info("no application on this desktop opens " + url + "; it was recorded only");
        return;
    }
    if (urlLauncher) {
        urlLauncher(url);
    } else {
        Launch(url);
    }
}

void Application::Quit() { world.RequestQuit(); }

void Application::SetInBackground(bool value) {
    if (value == inBackground) return;
    inBackground = value;
    OnBackgroundChanged.Invoke(value);
}

void Application::Launch(const std::string& url) {
#if defined(__EMSCRIPTEN__)
    // A browser starts no programs: the page's launcher opens addresses, and without one they are recorded only.
    Log::Info("nothing on this page opens " + url + "; it was recorded only");
#else
    ReapOpeners();
    std::string program = urlOpener;
    std::string address = url;
    char* const arguments[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    if (error != 0) {
        Log::Warning("could not start " + urlOpener + " to open " + url + ": " + std::strerror(error));
        return;
    }
    openers.push_back(child);
#endif
}

// Openers finish on their own; collecting them now and then keeps finished ones from lingering as zombies.
void Application::ReapOpeners() {
    std::erase_if(openers, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
