#include "engine/backend/web/BrowserServices.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "engine/services/ScreenCapture.h"
#include "engine/storage/Preferences.h"

// web/links.lib.js and web/storage.lib.js.
extern "C" {
void squish_open_in_new_tab(const char* url);
void squish_download_file(const char* path, const char* name);
void squish_storage_sync();
void squish_storage_on_page_hide(void (*callback)(void*), void* userData);
}

namespace engine {

BrowserServices::BrowserServices(World& world) : world(world) {
    // Only web addresses get here (Application refuses other schemes), so no script runs from a link.
    world.Get<Application>().SetUrlLauncher([](const std::string& url) { squish_open_in_new_tab(url.c_str()); });
    world.Get<ScreenCapture>().SetOnSaved([](const ScreenCapture::Request& request) {
        squish_download_file(request.Path.c_str(), request.FileName.c_str());
    });
    Preferences::Current().SetOnCommitted(&squish_storage_sync);
    squish_storage_on_page_hide(&BrowserServices::OnPageHide, this);
}

BrowserServices::~BrowserServices() {
    squish_storage_on_page_hide(nullptr, nullptr);
    Preferences::Current().SetOnCommitted({});
    world.Get<ScreenCapture>().SetOnSaved({});
    world.Get<Application>().SetUrlLauncher({});
}

// A page may be closed without another word once it is hidden or has gone; the data dir is copied out after this
// returns, and the store is one small file by then.
void BrowserServices::OnPageHide(void* self) {
    static_cast<BrowserServices*>(self)->world.Get<Application>().SetInBackground(true);
    Preferences::Current().FoldLogIntoFile();
}

}  // namespace engine
