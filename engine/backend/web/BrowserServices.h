#pragma once

namespace engine {

class World;

// The browser's side of the platform services: web addresses open in a new tab, screenshots download as
// files, and the data dir (on the browser's IndexedDB through IDBFS, loaded before the program starts by
// web/storage.pre.js) is written out after each committed preference and when the page is hidden or goes, which
// first puts the program in the background so that progress is saved; then the last changes are also copied to
// localStorage at once (web/journal.pre.js), which outlasts a page closed mid-write. Installed for the backend's
// lifetime.
class BrowserServices {
public:
    explicit BrowserServices(World& world);
    ~BrowserServices();
    BrowserServices(const BrowserServices&) = delete;
    BrowserServices& operator=(const BrowserServices&) = delete;

private:
    static void OnPageHide(void* self);

    World& world;
};

}  // namespace engine
