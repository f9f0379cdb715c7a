#include "engine/storage/Preferences.h"

#include <sqlite3.h>

#include <charconv>
#include <optional>
#include <system_error>

#include "engine/scene/Log.h"

namespace engine {
namespace {

constexpr int busyTimeoutMilliseconds = 2000;

std::unique_ptr<Preferences>& InstalledStore() {
    static std::unique_ptr<Preferences> store;
    return store;
}

// Codes that say the file itself is not a store we can use, as opposed to a moment's trouble (a lock held
// by another process, a full disk) that must not cost the user their file.
bool MeansUnusableFile(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
            return true;
        default:
            return false;
    }
}

std::optional<PreferenceKind> KindFromName(std::string_view name) {
    for (PreferenceKind kind : {PreferenceKind::Int, PreferenceKind::Float, PreferenceKind::String})
        if (name == PreferenceKindName(kind)) return kind;
    return std::nullopt;
}

std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view{};
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Leaves a statement ready for its next use however the scope is left.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Keeps the file and its journals together under the first free "<file>.corrupt-N".
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error) {
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(std::filesystem::symlink_status(aside))) continue;
        std::filesystem::rename(file, aside, error);
        if (error) return {};
        for (const char* journal : {"-wal", "-shm", "-journal"}) {
            std::filesystem::path from = file, to = aside;
            from += journal;
            to += journal;
            std::error_code ignored;
            if (std::filesystem::exists(std::filesystem::symlink_status(from)))
                std::filesystem::rename(from, to, ignored);
        }
        return aside;
    }
}

}  // namespace

const char* PreferenceKindName(PreferenceKind kind) {
    switch (kind) {
        case PreferenceKind::Int:
            return "int";
        case PreferenceKind::Float:
            return "float";
        case PreferenceKind::String:
            return "string";
    }
    return "?";
}

std::unique_ptr<Preferences> Preferences::OpenFile(const std::filesystem::path& file) {
    std::unique_ptr<Preferences> store(new Preferences());
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);

    std::string fault;
    bool unusableFile = false;
    if (store->Connect(file.string(), fault, unusableFile)) {
        store->file = file;
        return store;
    }
    store->Disconnect();
    const std::string name = "Preferences file '" + file.string() + "'";
    if (unusableFile) {
        std::error_code moveError;
        const std::filesystem::path aside = MoveAside(file, moveError);
        if (!aside.empty()) {
            Log::Error(name + " is not usable (" + fault + "); moved it aside to '" + aside.string() +
                       "' and started a fresh store");
            if (store->Connect(file.string(), fault, unusableFile)) {
                store->file = file;
                return store;
            }
            store->Disconnect();
        } else {
            fault += "; moving it aside failed: " + moveError.message();
        }
    }
    Log::Error(name + " can't be used (" + fault + "); preferences last for this run only");
    if (!store->Connect(":memory:", fault, unusableFile)) Log::Error("In-memory preferences failed: " + fault);
    return store;
}

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
    std::unique_ptr<Preferences> store(new Preferences());
    std::string fault;
    bool unusableFile = false;
    if (!store->Connect(":memory:", fault, unusableFile)) Log::Error("In-memory preferences failed: " + fault);
    return store;
}

Preferences& Preferences::Current() {
    std::unique_ptr<Preferences>& store = InstalledStore();
    if (!store) {
        Log::Warning("No preference store installed; preferences last for this run only");
        store = OpenInMemory();
    }
    return *store;
}

std::unique_ptr<Preferences> Preferences::Install(std::unique_ptr<Preferences> store) {
    std::unique_ptr<Preferences> previous = std::move(InstalledStore());
    InstalledStore() = std::move(store);
    return previous;
}

Preferences::~Preferences() { Disconnect(); }

bool Preferences::Connect(const std::string& location, std::string& fault, bool& unusableFile) {
    int code = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto failed = [&](std::string what) {
        fault = std::move(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        unusableFile = MeansUnusableFile(code);
        return false;
    };
    if (code != SQLITE_OK) return failed("can't open");
    sqlite3_busy_timeout(db, busyTimeoutMilliseconds);

    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(check);
    const std::string verdict = code == SQLITE_ROW ? std::string(ColumnText(check, 0)) : std::string();
    sqlite3_finalize(check);
    if (code != SQLITE_ROW) return failed("integrity check failed");
    if (verdict != "ok") {
        fault = "integrity check: " + verdict;
        unusableFile = true;
        return false;
    }

    // WAL appends each commit to the log and never rewrites the database in place during a save, so a kill
    // at any moment leaves either the old or the new value; FULL syncs the log at every commit, so a save
    // that returned survives a power cut as well. Saves are rare (flags, level changes), the sync is cheap.
    code = sqlite3_exec(db,
                        "PRAGMA journal_mode=WAL;"
                        "PRAGMA synchronous=FULL;"
                        "CREATE TABLE IF NOT EXISTS preferences ("
                        "  key TEXT PRIMARY KEY NOT NULL,"
                        "  kind TEXT NOT NULL,"
                        "  value NOT NULL)",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failed("can't set up the store");

    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&insert, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&select, "SELECT value FROM preferences WHERE key = ?1 AND kind = ?2"},
        {&exists, "SELECT 1 FROM preferences WHERE key = ?1"},
        {&listAll, "SELECT key, kind, value FROM preferences ORDER BY key"},
    };
    for (const auto& [statement, sql] : statements) {
        code = sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
        if (code != SQLITE_OK) return failed("not a preference store");
    }
    return true;
}

void Preferences::Disconnect() {
    for (sqlite3_stmt** statement : {&insert, &select, &exists, &listAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db);
    db = nullptr;
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    if (!insert) return;
    sqlite3_bind_int(insert, 3, value);
    Save(key, PreferenceKind::Int, insert);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!insert) return;
    sqlite3_bind_double(insert, 3, value);
    Save(key, PreferenceKind::Float, insert);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (!insert) return;
    BindText(insert, 3, value);
    Save(key, PreferenceKind::String, insert);
}

void Preferences::Save(std::string_view key, PreferenceKind kind, sqlite3_stmt* bound) {
    const StatementUse use(bound);
    BindText(bound, 1, key);
    BindText(bound, 2, PreferenceKindName(kind));
    if (sqlite3_step(bound) != SQLITE_DONE) ReportFailure("can't save '" + std::string(key) + "'");
}

sqlite3_stmt* Preferences::Lookup(std::string_view key, PreferenceKind kind) const {
    if (!select) return nullptr;
    BindText(select, 1, key);
    BindText(select, 2, PreferenceKindName(kind));
    const int code = sqlite3_step(select);
    if (code == SQLITE_ROW) return select;
    if (code != SQLITE_DONE) ReportFailure("can't read '" + std::string(key) + "'");
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return nullptr;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    sqlite3_stmt* row = Lookup(key, PreferenceKind::Int);
    if (!row) return defaultValue;
    const StatementUse use(row);
    return sqlite3_column_int(row, 0);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    sqlite3_stmt* row = Lookup(key, PreferenceKind::Float);
    if (!row) return defaultValue;
    const StatementUse use(row);
    return static_cast<float>(sqlite3_column_double(row, 0));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    sqlite3_stmt* row = Lookup(key, PreferenceKind::String);
    if (!row) return std::string(defaultValue);
    const StatementUse use(row);
    return std::string(ColumnText(row, 0));
}

bool Preferences::HasKey(std::string_view key) const {
    if (!exists) return false;
    const StatementUse use(exists);
    BindText(exists, 1, key);
    return sqlite3_step(exists) == SQLITE_ROW;
}

std::vector<PreferenceEntry> Preferences::List() const {
    std::vector<PreferenceEntry> entries;
    if (!listAll) return entries;
    const StatementUse use(listAll);
    int code;
    while ((code = sqlite3_step(listAll)) == SQLITE_ROW) {
        const std::optional<PreferenceKind> kind = KindFromName(ColumnText(listAll, 1));
        if (!kind) continue;
        std::string value;
        switch (*kind) {
            case PreferenceKind::Int:
                value = std::to_string(sqlite3_column_int(listAll, 2));
                break;
            case PreferenceKind::Float:
                value = FloatText(static_cast<float>(sqlite3_column_double(listAll, 2)));
                break;
            case PreferenceKind::String:
                value = std::string(ColumnText(listAll, 2));
                break;
        }
        entries.push_back({std::string(ColumnText(listAll, 0)), *kind, std::move(value)});
    }
    if (code != SQLITE_DONE) ReportFailure("can't list the stored values");
    return entries;
}

void Preferences::WriteListing(std::ostream& out) const {
    for (const PreferenceEntry& entry : List())
        out << Escaped(entry.key) << '\t' << PreferenceKindName(entry.kind) << '\t' << Escaped(entry.value) << '\n';
}

void Preferences::ReportFailure(std::string_view what) const {
    const std::string where =
        file.empty() ? std::string("In-memory preferences") : "Preferences file '" + file.string() + "'";
    Log::Error(where + ": " + std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace engine
