// The preference store opened on a file of arbitrary bytes: whatever the file holds, the store opens (moving a
// bad file aside) and answers reads and writes.
#include "engine/storage/Preferences.h"
#include "fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    squish::fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = squish::fuzzing::WriteScratchFile("prefs.db", {data, size});
    {
        const std::unique_ptr<engine::Preferences> store = engine::Preferences::OpenFile(file);
        for (const engine::PreferenceEntry& entry : store->List()) (void)store->HasKey(entry.key);
        (void)store->GetInt("level");
        (void)store->GetString("selected");
        store->SetFloat("volume", 0.5f);
    }
    // The file, or what was moved aside, goes before the next input.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with("prefs.db")) std::filesystem::remove(entry.path());
    return 0;
}
