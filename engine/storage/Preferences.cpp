/*
 * Stores int, float and string values by key in one SQLite table and keeps the program running
 * when the file behind it can't be used. Opening tries the file itself, then, if its content is at
 * fault, a fresh file in its place, and last an in-memory store that holds whatever could still be
 * read. Each connection checks the content first and then prepares statements that the setters,
 * getters and listing share, so each use has to leave its statement reset. Setters and removals
 * commit before they return and then notify the owner through one callback.
 */
#include "engine/storage/Preferences.h"

#include <sqlite3.h>

#include <optional>
#include <system_error>

#include "engine/portable/NumberText.h"
#include "engine/scene/Log.h"

namespace engine {
namespace {

// How long SQLite retries a lock held by another connection before a call gives up with
// SQLITE_BUSY. Such a failure counts as one of the surroundings, so the file stays where it is.
constexpr int busyTimeoutMilliseconds = 2000;

// The static lives inside the function, so it is built at the first call and does not depend on
// the order in which other files' globals are initialized. It is null until Install or Current
// fills it.
std::unique_ptr<Preferences>& InstalledStore() {
    static std::unique_ptr<Preferences> store;
    return store;
}

// Codes that are a verdict on the file's content. Every other failure (a file or journal that can't be opened or
// written, a read-only mount, a lock held by another process, a full disk) lies in the surroundings and must not
// cost the user their file.
bool MeansBadContent(int code) {
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff gives 11, SQLITE_CORRUPT. Without the mask the extended forms would miss these
    // cases.
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// The statements rely on the table's three columns and on one row per key, which INSERT OR REPLACE keeps only
// where `key` alone is unique. A table without that key would gain a row at every save and read the oldest.
constexpr const char* ShapeQuery =
    "SELECT (SELECT count(*) FROM pragma_table_info('preferences')),"
    "  (SELECT count(*) FROM pragma_table_info('preferences') WHERE name IN ('key', 'kind', 'value')),"
    "  (SELECT count(*) FROM pragma_index_list('preferences') AS list WHERE list.\"unique\" AND NOT list.partial"
    "     AND (SELECT group_concat(name) FROM pragma_index_info(list.name)) = 'key')";

// Runs a statement for its first row, handed to `read`; SQLITE_OK when there was one.
template <typename Read>
int QueryFirstRow(sqlite3* db, const char* sql, Read read) {
    // A query without rows returns SQLITE_DONE, which callers comparing with SQLITE_OK treat as a
    // failure. When preparing fails the statement stays null, which sqlite3_finalize accepts.
    // `read` must copy what it needs, since the row's memory goes with the statement.
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        read(statement);
        code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return code;
}

// A file name as an SQLite URI, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    // For example, "a b#1.db" with the query "mode=ro" becomes "file:a%20b%231.db?mode=ro". An
    // unescaped '#' or '?' would end the file name early, and a bare '%' would be taken for the
    // start of an escape.
    std::string uri = "file:";
    // The byte has to be unsigned: as a negative char, a UTF-8 byte would pass the c <= ' ' test
    // by accident and index `digits` out of range.
    for (const unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            static constexpr char digits[] = "0123456789ABCDEF";
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 0xf];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + std::string(query);
}

bool HasWriteAheadLog(const std::filesystem::path& file) {
    std::filesystem::path log = file;
    log += "-wal";
    std::error_code error;
    // On failure file_size returns the largest unsigned value, which passes the > 0 test, so the
    // closing !error is what turns that case into false. An empty log holds no commits and counts
    // as none.
    return std::filesystem::is_regular_file(log, error) && std::filesystem::file_size(log, error) > 0 && !error;
}

std::optional<PreferenceKind> KindFromName(std::string_view name) {
    for (PreferenceKind kind : {PreferenceKind::Int, PreferenceKind::Float, PreferenceKind::String})
        if (name == PreferenceKindName(kind)) return kind;
    return std::nullopt;
}

// The text is fetched before its length because sqlite3_column_text may convert the value, and
// sqlite3_column_bytes then gives the size of the converted form. The view points into the
// statement's row and ends at the next step or reset; a NULL column gives an empty view.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view{};
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must outlive the step.
// Callers meet this by clearing the bindings, through StatementUse or by hand in Lookup, before
// they return.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Leaves a statement ready for its next use however the scope is left.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        // A stepped statement that isn't reset keeps its read transaction open, which can hold
        // back a checkpoint of the log. Clearing the bindings as well drops the pointers into
        // callers' strings that BindText left behind.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

// Keeps a listing at one line per entry and three tab-separated fields. The backslash is escaped
// too, so a real tab (written \t) stays distinct from a backslash followed by the letter t
// (written \\t).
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
        // symlink_status looks at the link itself, so a name taken by a dangling link counts as
        // taken as well. Renaming onto a taken name could replace an earlier file that was set
        // aside.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside))) continue;
        std::filesystem::rename(file, aside, error);
        if (error) return {};
        // SQLite finds journals by the database's name. Left behind, they would sit beside the
        // fresh database created under the old name, and the file set aside would lose any commits
        // still in its log.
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

// These names are written to the `kind` column and compared when reading, so changing one makes
// the rows already stored under it unreachable. They are literals, which also lets BindText point
// at them without a copy.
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

// Returns a store in every case. A fault of the surroundings goes straight to RunFromCopy and
// leaves the file in place; a fault of the content moves the file aside and tries once more on the
// vacated path.
std::unique_ptr<Preferences> Preferences::OpenFile(const std::filesystem::path& file) {
    // A failure to create the folder is not handled here, because opening the file then fails and
    // that fault is the one reported.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);

    Fault fault;
    if (auto store = OpenOnFile(file, fault)) return store;
    if (fault.aboutContent) {
        std::error_code moveError;
        const std::filesystem::path aside = MoveAside(file, moveError);
        if (aside.empty()) return RunFromCopy(file, {fault.what + "; moving it aside failed: " + moveError.message()});
        Log::Error("Preferences file '" + file.string() + "' is not usable (" + fault.what + "); moved it aside to '" +
                   aside.string() + "' and started a fresh store");
        // This attempt overwrites `fault`, so if the fresh file fails too, the message below gives
        // the new reason and not the one already logged.
        if (auto store = OpenOnFile(file, fault)) return store;
    }
    return RunFromCopy(file, fault);
}

// On failure the half-opened store is destroyed here, which closes its connection before OpenFile
// renames the file. `file` is set after a successful connect; an empty `file` is what marks a
// store as in-memory elsewhere.
std::unique_ptr<Preferences> Preferences::OpenOnFile(const std::filesystem::path& file, Fault& fault) {
    std::unique_ptr<Preferences> store(new Preferences());
    if (!store->Connect(file.string(), fault)) return nullptr;
    store->file = file;
    return store;
}

std::unique_ptr<Preferences> Preferences::RunFromCopy(const std::filesystem::path& file, const Fault& fault) {
    const std::string name = "Preferences file '" + file.string() + "'";
    std::error_code error;
    std::string unreadable;
    std::unique_ptr<Preferences> copy;
    // ReadCopy answers a missing file with an empty store. Without this check the log would claim
    // to run with the values of a file that doesn't exist.
    if (std::filesystem::exists(file, error)) copy = ReadCopy(file, unreadable);
    if (copy) {
        Log::Error(name + " can't be written (" + fault.what + "); running with the " +
                   std::to_string(copy->List().size()) + " values it holds, changes won't be saved");
    } else {
        if (!unreadable.empty()) unreadable = "; " + unreadable;
        Log::Error(name + " can't be used (" + fault.what + unreadable +
                   "); preferences last for this run only, changes won't be saved");
        copy = OpenInMemory();
    }
    // The copy's `file` is empty as well, so its saves work for this run but don't call
    // onCommitted.
    copy->keepsChanges = false;
    return copy;
}

// A missing file gives an empty store and no error; null means that something is there but
// couldn't be read. `source` is a second connection that closes on return, by which time its rows
// are in the copy.
std::unique_ptr<Preferences> Preferences::ReadCopy(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<Preferences> copy = OpenInMemory();
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, missing))) return copy;
    Preferences source;
    Fault fault;
    if (source.ConnectForReading(file, fault) && copy->CopyFrom(source, fault)) return copy;
    error = "preferences file '" + file.string() + "' can't be read (" + fault.what + ")";
    return nullptr;
}

// Returns a store even when connecting fails. Setters, getters and List check their statement for
// null, so such a store drops what it is given and answers with defaults.
std::unique_ptr<Preferences> Preferences::OpenInMemory() {
    std::unique_ptr<Preferences> store(new Preferences());
    Fault fault;
    if (!store->Connect(":memory:", fault)) Log::Error("In-memory preferences failed: " + fault.what);
    return store;
}

// The reference is good until Install replaces the store, so callers shouldn't hold on to it
// across that call.
Preferences& Preferences::Current() {
    std::unique_ptr<Preferences>& store = InstalledStore();
    if (!store) {
        Log::Warning("No preference store installed; preferences last for this run only");
        store = OpenInMemory();
    }
    return *store;
}

// The previous store goes to the caller, who can put it back later or let it close by dropping it.
// It is null if none was installed; installing null makes the next Current create an in-memory
// store.
std::unique_ptr<Preferences> Preferences::Install(std::unique_ptr<Preferences> store) {
    std::unique_ptr<Preferences> previous = std::move(InstalledStore());
    InstalledStore() = std::move(store);
    return previous;
}

Preferences::~Preferences() { Disconnect(); }

bool Preferences::Connect(const std::string& location, Fault& fault) {
    fault = {};
    int code = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return Failed(fault, "can't open", code);
    sqlite3_busy_timeout(db, busyTimeoutMilliseconds);
    bool hasTable = false;
    if (!CheckContent(fault, hasTable)) return false;

    // WAL appends each commit to the log and never rewrites the database in place during a save, so a kill
    // at any moment leaves either the old or the new value; FULL syncs the log at every commit, so a save
    // that returned survives a power cut as well. Saves are rare (flags, level changes), the sync is cheap.
    // The log is folded into the file every few dozen pages and cut back to a small size after, not left to grow
    // to megabytes: a page writes the whole log into the browser's storage at every save.
    code = sqlite3_exec(db,
                        "PRAGMA journal_mode=WAL;"
                        "PRAGMA synchronous=FULL;"
                        "PRAGMA wal_autocheckpoint=32;"
                        "PRAGMA journal_size_limit=131072;"
                        "CREATE TABLE IF NOT EXISTS preferences ("
                        "  key TEXT PRIMARY KEY NOT NULL,"
                        "  kind TEXT NOT NULL,"
                        "  value NOT NULL)",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return Failed(fault, "can't set up the store", code);
    // A store that reads but can't take the write lock (a read-only mount, shared memory of another user)
    // would fail every save, so it is found out now.
    code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return Failed(fault, "can't be written", code);
    code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return Failed(fault, "can't be written", code);
    }
    return PrepareStatements(fault);
}

bool Preferences::ConnectForReading(const std::filesystem::path& source, Fault& fault) {
    fault = {};
    // Nothing on disk may change. Without a write-ahead log to take in, the file is read as immutable: no locks
    // and no journal files. With one, it is opened read-only so that the commits in the log are seen.
    const std::string uri = FileUri(source, HasWriteAheadLog(source) ? "mode=ro" : "immutable=1");
    // Without SQLITE_OPEN_URI the whole string could be taken as a literal file name, and the mode
    // or immutable setting would be lost.
    const int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK) return Failed(fault, "can't open", code);
    sqlite3_busy_timeout(db, busyTimeoutMilliseconds);
    bool hasTable = false;
    if (!CheckContent(fault, hasTable)) return false;
    // A database without the table is valid and simply empty. Preparing would fail there for lack
    // of the table, so the statements stay null and CopyFrom reads that as nothing to copy.
    return !hasTable || PrepareStatements(fault);
}

// Expects `fault` to be cleared by the caller, as both connect methods do, since the result is
// whether it is still empty at the end. `hasTable` is set once the table's shape has been read.
bool Preferences::CheckContent(Fault& fault, bool& hasTable) {
    std::string verdict;
    // The argument 1 stops the check at the first problem, so the first row is the whole answer. A
    // file that is no database at all fails with an error code instead of a verdict, and Failed
    // classifies that.
    int code = QueryFirstRow(db, "PRAGMA integrity_check(1)",
                             [&](sqlite3_stmt* row) { verdict = std::string(ColumnText(row, 0)); });
    if (code != SQLITE_OK) return Failed(fault, "integrity check failed", code);
    if (verdict != "ok") {
        fault = {"integrity check: " + verdict, true};
        return false;
    }
    // A new file gives 0, 0, 0: no table and no fault. The table made by Connect gives 3, 3, 1.
    // One keyed on (key, kind) gives 3, 3, 0 and is refused, as it could hold two rows for a key.
    // Extra columns are accepted.
    int columns = 0, named = 0, uniqueKeys = 0;
    code = QueryFirstRow(db, ShapeQuery, [&](sqlite3_stmt* row) {
        columns = sqlite3_column_int(row, 0);
        named = sqlite3_column_int(row, 1);
        uniqueKeys = sqlite3_column_int(row, 2);
    });
    if (code != SQLITE_OK) return Failed(fault, "can't read the table's shape", code);
    hasTable = columns > 0;
    if (hasTable && named < 3) fault = {"its preferences table lacks a key, kind or value column", true};
    if (hasTable && named == 3 && uniqueKeys == 0) fault = {"its preferences table has no unique key", true};
    return fault.what.empty();
}

// The list holds the members' addresses so that the loop can fill them. A statement added here
// also belongs in Disconnect's list, or it would stay unfinalized. Since `select` matches the kind
// too, a key saved as an int isn't found by GetFloat.
bool Preferences::PrepareStatements(Fault& fault) {
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&insert, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&select, "SELECT value FROM preferences WHERE key = ?1 AND kind = ?2"},
        {&exists, "SELECT 1 FROM preferences WHERE key = ?1"},
        {&listAll, "SELECT key, kind, value FROM preferences ORDER BY key"},
        {&remove, "DELETE FROM preferences WHERE key = ?1"},
    };
    for (const auto& [statement, sql] : statements) {
        const int code = sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
        if (code != SQLITE_OK) return Failed(fault, "not a preference store", code);
    }
    return true;
}

bool Preferences::CopyFrom(const Preferences& source, Fault& fault) {
    if (!source.listAll) return true;
    const StatementUse reading(source.listAll);
    int code;
    while ((code = sqlite3_step(source.listAll)) == SQLITE_ROW) {
        const StatementUse writing(insert);
        // Binding the column's value as it is keeps its stored type, so nothing is converted on
        // the way. This relies on `listAll` returning its columns in the order of `insert`'s
        // parameters, which count from 1: column 0 goes to ?1.
        for (int column = 0; column < 3; ++column)
            sqlite3_bind_value(insert, column + 1, sqlite3_column_value(source.listAll, column));
        if (sqlite3_step(insert) != SQLITE_DONE) return Failed(fault, "can't copy a value", sqlite3_errcode(db));
    }
    // Asks the source for the failure, because the message has to come from the connection that
    // failed; for the insert above that is this store's own.
    if (code != SQLITE_DONE) return source.Failed(fault, "can't read the values", code);
    return true;
}

// Returns false so that a caller can record the fault and leave in one statement. sqlite3_errstr
// covers an open that gave no connection to ask. The code also decides whether OpenFile may move
// the file aside.
bool Preferences::Failed(Fault& fault, const std::string& what, int code) const {
    fault = {what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)), MeansBadContent(code)};
    return false;
}

void Preferences::Disconnect() {
    // Statements are finalized before the connection closes; close_v2 would otherwise keep it
    // alive until the last one is gone. Nulling the pointers turns later setters and getters into
    // no-ops.
    for (sqlite3_stmt** statement : {&insert, &select, &exists, &listAll, &remove}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db);
    db = nullptr;
}

// Binds the value as parameter 3 and leaves the key, the kind, the step and the reset to Save.
// Saving a key that exists under another kind replaces that row, kind included.
void Preferences::SetInt(std::string_view key, std::int32_t value) {
    if (!insert) return;
    sqlite3_bind_int(insert, 3, value);
    Save(key, PreferenceKind::Int, insert);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!insert) return;
    // Widening a float to a double is exact, so GetFloat's cast gives back the same value.
    sqlite3_bind_double(insert, 3, value);
    Save(key, PreferenceKind::Float, insert);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (!insert) return;
    BindText(insert, 3, value);
    Save(key, PreferenceKind::String, insert);
}

// Expects parameter 3 to be bound already. The insert runs outside a transaction, so SQLite
// commits it within this step, and Committed then reports a change that is already stored. A
// failure is logged; the caller gets no result.
void Preferences::Save(std::string_view key, PreferenceKind kind, sqlite3_stmt* bound) {
    const StatementUse use(bound);
    BindText(bound, 1, key);
    BindText(bound, 2, PreferenceKindName(kind));
    if (sqlite3_step(bound) != SQLITE_DONE) return ReportFailure("can't save '" + std::string(key) + "'");
    Committed();
}

// A TRUNCATE checkpoint copies the log's pages into the database and cuts the log to zero bytes,
// so the main file alone then holds every commit. Stores without a file, or whose changes aren't
// kept, have nothing to fold.
void Preferences::FoldLogIntoFile() {
    if (!db || file.empty() || !keepsChanges) return;
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        ReportFailure("can't fold the log into the file");
}

void Preferences::Committed() const {
    if (onCommitted && !file.empty()) onCommitted();
}

// On a hit the statement is returned still on its row, and the caller must read column 0 and then
// reset it, which the getters do with StatementUse. On a miss or an error it is reset here and
// null tells the getter to use its default.
sqlite3_stmt* Preferences::Lookup(std::string_view key, PreferenceKind kind) const {
    if (!select) return nullptr;
    BindText(select, 1, key);
    BindText(select, 2, PreferenceKindName(kind));
    const int code = sqlite3_step(select);
    if (code == SQLITE_ROW) return select;
    // The failure is reported before the reset, since sqlite3_errmsg describes the latest call on
    // the connection.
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
    // The string is copied out of the row before `use` is destroyed and resets the statement.
    return std::string(ColumnText(row, 0));
}

// Ignores the kind, so this can be true for a key whose typed getter still returns its default. A
// failed read counts as false.
bool Preferences::HasKey(std::string_view key) const {
    if (!exists) return false;
    const StatementUse use(exists);
    BindText(exists, 1, key);
    return sqlite3_step(exists) == SQLITE_ROW;
}

// Removes all the keys or none: the first failure rolls back the deletions before it. A key that
// isn't stored is no failure, as deleting zero rows also ends in SQLITE_DONE. The callback runs
// once for the whole batch.
void Preferences::Remove(std::initializer_list<std::string_view> keys) {
    if (!remove) return;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return ReportFailure("can't start removing keys");
    for (const std::string_view key : keys) {
        const StatementUse use(remove);
        BindText(remove, 1, key);
        if (sqlite3_step(remove) != SQLITE_DONE) {
            // Logged before the rollback, which would replace the connection's error message with
            // its own.
            ReportFailure("can't remove '" + std::string(key) + "'");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ReportFailure("can't remove keys");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    Committed();
}

std::vector<PreferenceEntry> Preferences::List() const {
    std::vector<PreferenceEntry> entries;
    if (!listAll) return entries;
    const StatementUse use(listAll);
    int code;
    while ((code = sqlite3_step(listAll)) == SQLITE_ROW) {
        const std::optional<PreferenceKind> kind = KindFromName(ColumnText(listAll, 1));
        // A row whose kind isn't one of the three names can't be shown as a typed value, so it is
        // left out and the rest of the list still comes through.
        if (!kind) continue;
        std::string value;
        switch (*kind) {
            case PreferenceKind::Int:
                value = std::to_string(sqlite3_column_int(listAll, 2));
                break;
            case PreferenceKind::Float:
                // The column holds the float widened to a double, such as 0.10000000149011612 for
                // 0.1f. Narrowing it first hands ShortestText the value that was saved.
                value = ShortestText(static_cast<float>(sqlite3_column_double(listAll, 2)));
                break;
            case PreferenceKind::String:
                value = std::string(ColumnText(listAll, 2));
                break;
        }
        entries.push_back({std::string(ColumnText(listAll, 0)), *kind, std::move(value)});
    }
    // The loop also ends on an error; the entries read up to then are still returned.
    if (code != SQLITE_DONE) ReportFailure("can't list the stored values");
    return entries;
}

void Preferences::WriteListing(std::ostream& out) const {
    for (const PreferenceEntry& entry : List())
        out << Escaped(entry.key) << '\t' << PreferenceKindName(entry.kind) << '\t' << Escaped(entry.value) << '\n';
}

// Takes the reason from the connection's latest error, so it has to be called before any other
// SQLite call on it.
void Preferences::ReportFailure(std::string_view what) const {
    const std::string where =
        file.empty() ? std::string("In-memory preferences") : "Preferences file '" + file.string() + "'";
    Log::Error(where + ": " + std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace engine
