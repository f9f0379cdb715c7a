#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PreferenceKind { Int, Float, String };

struct PreferenceEntry {
    std::string key;
    PreferenceKind kind;
    // The value in text form: decimal int, shortest round-trip float, or the text itself.
    std::string value;
};

// The persistent key-value preference storage. A key holds one value of one kind; saving another kind under
// it replaces the value, and reading a kind the key does not hold gives the caller's default. Every save is
// its own committed transaction.
//
// The process has one current store, which the game's static repositories read: the app installs the store
// on the data dir's file, tests install their own (tests/support/ScopedPreferences.h).
class Preferences {
public:
    // Opens or creates the store in the file (and its folder). A file whose content is not a store we can use
    // (corrupt, not a database, failing its integrity check, a table of the wrong shape) is moved aside as
    // "<file>.corrupt-N", reported in the log, and a fresh store is made. A fault of the surroundings instead (a
    // read-only folder or mount, journal files that can't be written, a lock held too long) leaves the file
    // untouched: the store then lives in memory for this run, starting from the values the file holds where it
    // can be read, and the log says once that changes won't be saved.
    static std::unique_ptr<Preferences> OpenFile(const std::filesystem::path& file);
    // A copy in memory of the values the file holds, read without changing anything on disk. A missing file
    // gives an empty copy; null, with the error naming the file, when it can't be read or is not a store.
    static std::unique_ptr<Preferences> ReadCopy(const std::filesystem::path& file, std::string& error);
    // A store that lasts as long as the object.
    static std::unique_ptr<Preferences> OpenInMemory();

    // The installed store. Without one, an in-memory store is installed and a warning logged.
    static Preferences& Current();
    // Installs a store as the current one and returns the store it replaces (empty when there was none).
    static std::unique_ptr<Preferences> Install(std::unique_ptr<Preferences> store);

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences();

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // Removes the keys in one committed transaction: a kill leaves all of them or none. Absent keys are skipped.
    void Remove(std::initializer_list<std::string_view> keys);

    // Every stored value, sorted by key (byte order).
    std::vector<PreferenceEntry> List() const;
    // One "key<TAB>kind<TAB>value" line per value, sorted by key, kinds "int", "float" and "string".
    // Backslash, tab, newline and carriage return inside keys and values are written as \\, \t, \n and \r
    // so that every value stays on its own line.
    void WriteListing(std::ostream& out) const;

    // The file the store lives in; empty when it lives in memory.
    const std::filesystem::path& File() const { return file; }
    // False when the store was opened for a file but lives in memory, so that nothing saved outlasts the run.
    bool KeepsChanges() const { return keepsChanges; }
    // Called after each save or removal committed to the file, for a platform that must write its files out
    // itself (the browser's, whose files live in memory until synced to its storage).
    void SetOnCommitted(std::function<void()> callback) { onCommitted = std::move(callback); }
    // Moves what the write-ahead log holds into the file and empties the log, so that the store is one file of
    // the store's own size: for a platform that copies the files out in a hurry (the browser's, as the page goes).
    // The log otherwise grows to a few megabytes before it is reused. A store in memory has no log.
    void FoldLogIntoFile();

private:
    struct Fault {
        std::string what;
        // A verdict on the file's content, which justifies moving it aside; otherwise the surroundings failed.
        bool aboutContent = false;
    };

    Preferences() = default;

    static std::unique_ptr<Preferences> OpenOnFile(const std::filesystem::path& file, Fault& fault);
    static std::unique_ptr<Preferences> RunFromCopy(const std::filesystem::path& file, const Fault& fault);
    bool Connect(const std::string& location, Fault& fault);
    bool ConnectForReading(const std::filesystem::path& file, Fault& fault);
    bool CheckContent(Fault& fault, bool& hasTable);
    bool PrepareStatements(Fault& fault);
    bool CopyFrom(const Preferences& source, Fault& fault);
    bool Failed(Fault& fault, const std::string& what, int code) const;
    void Disconnect();
    void Save(std::string_view key, PreferenceKind kind, sqlite3_stmt* bound);
    sqlite3_stmt* Lookup(std::string_view key, PreferenceKind kind) const;
    void ReportFailure(std::string_view what) const;
    void Committed() const;

    std::filesystem::path file;
    std::function<void()> onCommitted;
    bool keepsChanges = true;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* exists = nullptr;
    sqlite3_stmt* listAll = nullptr;
    sqlite3_stmt* remove = nullptr;
};

const char* PreferenceKindName(PreferenceKind kind);

}  // namespace engine
