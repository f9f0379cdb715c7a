/*
 * Checks the preferences store on real SQLite files: typed values, listing, commit reports, the
 * write-ahead log, and what happens when the file is damaged, has the wrong table, can't be
 * written or loses its writer mid-save. Most tests take a scoped store, change it and reopen it to
 * see what reached the file. Those that tamper with the file first install a null store, which
 * closes it, then start capturing the log just before reopening, so that the errors counted come
 * from the reopening alone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/storage/Preferences.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedPreferences.h"

namespace {

using engine::Preferences;

// Binary mode keeps the bytes exact for comparison. The empty second iterator marks the end of the
// stream; a file that can't be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(Preferences, KeepsTheThreeKindsApart) {
    squish::testing::ScopedPreferences prefs;
    Preferences& store = prefs.Store();
    store.SetInt("count", 7);
    store.SetFloat("ratio", 0.1f);
    store.SetString("name", "jelly");
    EXPECT_EQ(store.GetInt("count", -1), 7);
    EXPECT_EQ(store.GetFloat("ratio", -1), 0.1f);
    EXPECT_EQ(store.GetString("name", "none"), "jelly");

    // A read of another kind than the key holds gives the default, whatever the stored value looks like.
    EXPECT_EQ(store.GetFloat("count", -1), -1);
    EXPECT_EQ(store.GetString("count", "none"), "none");
    EXPECT_EQ(store.GetInt("ratio", -1), -1);
    EXPECT_EQ(store.GetInt("name", -1), -1);

    // Saving under a key that holds another kind replaces both value and kind, so the integer is
    // gone afterwards.
    store.SetString("count", "seven");
    EXPECT_EQ(store.GetInt("count", -1), -1);
    EXPECT_EQ(store.GetString("count"), "seven");
}

TEST(Preferences, KeysAndValuesAreDataNotSql) {
    squish::testing::ScopedPreferences prefs;
    Preferences& store = prefs.Store();
    const std::string key = "x'); DROP TABLE preferences; --";
    // The length is given because a string built from the literal alone would end at the nul,
    // after 22 of the 30 characters.
    const std::string value = std::string("quote ' and \" and nul \0 inside", 30);
    store.SetString(key, value);
    store.SetInt("other", 1);
    // Reopening makes the reads below come from the file, so the quotes and the nul have to
    // survive storage too.
    prefs.Reopen();
    EXPECT_EQ(prefs.Store().GetString(key), value);
    EXPECT_EQ(prefs.Store().GetInt("other"), 1);
}

TEST(Preferences, ListsEveryValueSortedByKeyOneLineEach) {
    squish::testing::ScopedPreferences prefs;
    Preferences& store = prefs.Store();
    // A tab, a newline and a backslash would each confuse a listing of one tab-separated line per
    // value, so they come out escaped.
    store.SetString("b", "two\twords\nand a \\ line");
    store.SetFloat("a", 12.5f);
    // The capital sorts before the small letters: keys are ordered by byte value, not
    // alphabetically regardless of case.
    store.SetInt("C", -3);
    store.SetFloat("d", 0.1f);
    std::ostringstream listing;
    store.WriteListing(listing);
    EXPECT_EQ(listing.str(),
              "C\tint\t-3\n"
              "a\tfloat\t12.5\n"
              "b\tstring\ttwo\\twords\\nand a \\\\ line\n"
              "d\tfloat\t0.1\n");
}

TEST(Preferences, EveryCommitToTheFileIsReportedAndAStoreInMemoryReportsNone) {
    squish::testing::ScopedPreferences prefs;
    int onFile = 0;
    prefs.Store().SetOnCommitted([&] { ++onFile; });
    prefs.Store().SetInt("count", 1);
    prefs.Store().SetFloat("ratio", 0.5f);
    prefs.Store().SetString("name", "jelly");
    // Removing two keys together is one commit and so one report.
    prefs.Store().Remove({"count", "name"});
    EXPECT_EQ(onFile, 4) << "three saves and one removal of two keys";

    int inMemory = 0;
    const std::unique_ptr<Preferences> memory = Preferences::OpenInMemory();
    memory->SetOnCommitted([&] { ++inMemory; });
    memory->SetInt("count", 1);
    EXPECT_EQ(inMemory, 0);
}

TEST(Preferences, FoldingTheLogLeavesTheValuesInTheFileAloneAndTheLogEmpty) {
    squish::testing::ScopedPreferences prefs;
    prefs.Store().SetInt("level", 3);
    prefs.Store().SetString("name", "jelly");
    // SQLite names the write-ahead log after the database file with this suffix.
    const std::filesystem::path log = prefs.Store().File().string() + "-wal";
    ASSERT_GT(std::filesystem::file_size(log), 0u) << "the saves went to the log";

    prefs.Store().FoldLogIntoFile();
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
    // This save goes to the log after the folding, so the file still holds 3 while the open store
    // reads 4. The checks on the copy below rely on that difference.
    prefs.Store().SetInt("level", 4);
    // Only the file (and what the log holds since) is needed: a copy of the file alone has the folded values.
    const std::filesystem::path copy = prefs.Store().File().string() + ".copy";
    std::filesystem::copy_file(prefs.Store().File(), copy);
    std::string error;
    const std::unique_ptr<Preferences> read = Preferences::ReadCopy(copy, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->GetInt("level"), 3);
    EXPECT_EQ(read->GetString("name"), "jelly");
    EXPECT_EQ(prefs.Store().GetInt("level"), 4);
}

// Each commit adds at least a page to the log (4 KB); hundreds of them, as a long visit's saves are, leave it
// small.
TEST(Preferences, TheLogStaysSmallOverManySaves) {
    squish::testing::ScopedPreferences prefs;
    const std::string padding(600, 'x');
    // The 50 keys are written six times over. At 4 KB or more a commit, 300 commits would make a
    // log of about 1200 KB if it were never folded back, well over the 256 KB allowed.
    for (int i = 0; i < 300; ++i) prefs.Store().SetString("progress." + std::to_string(i % 50), padding);
    const std::filesystem::path log = prefs.Store().File().string() + "-wal";
    EXPECT_LE(std::filesystem::file_size(log), 256u * 1024u);
    // Key 49 was last written by the final save, number 299, so the newest value is still readable
    // whether it sits in the file or in the log.
    EXPECT_EQ(prefs.Store().GetString("progress.49"), padding);
}

// Each case turns a good store's bytes into an unusable file. Reopening must log one error, keep
// the bad bytes under another name and carry on with a store that saves to the original path.
TEST(Preferences, AnUnusableFileIsMovedAsideAndAFreshStoreIsUsed) {
    const struct {
        const char* name;
        std::function<std::string(const std::string& goodStore)> bytes;
    } cases[] = {
        {"not a database", [](const std::string&) { return std::string(5000, 'x'); }},
        {"damaged pages",
         [](std::string good) {
             // Starting at byte 100 leaves SQLite's file header whole, so the file still looks
             // like a database and the damage is met in its pages.
             for (std::size_t i = 100; i < good.size(); i += 7) good[i] = static_cast<char>(0xa5);
             return good;
         }},
        {"cut short", [](const std::string& good) { return good.substr(0, 200); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        squish::testing::ScopedPreferences prefs;
        // At least 20,000 bytes of values, so the database spans several pages and there is
        // something to damage or cut off.
        for (int i = 0; i < 200; ++i) prefs.Store().SetString("key" + std::to_string(i), std::string(100, 'v'));
        engine::Preferences::Install(nullptr);  // closes the file, as a finished run does
        const std::string bytes = c.bytes(ReadFile(prefs.File()));
        WriteFile(prefs.File(), bytes);

        squish::testing::LogCapture log;
        prefs.Reopen();
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(prefs.File().string()), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("moved it aside"), std::string::npos) << log.Errors()[0];

        std::filesystem::path aside = prefs.File();
        aside += ".corrupt-1";
        // Moved, not rewritten: the bytes set aside are exactly the damaged ones.
        EXPECT_EQ(ReadFile(aside), bytes);
        // The replacement must be a real file store: the value has to survive another reopening.
        prefs.Store().SetInt("after", 5);
        prefs.Reopen();
        EXPECT_EQ(prefs.Store().GetInt("after"), 5);
    }
}

// Stores of another shape than the one the program makes, written directly.
void WriteStore(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed assertion here leaves this helper only; the calling test runs on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Saving replaces the row of its key, which needs a uniqueness rule on the key column alone. A
// table without one, or without a needed column, is set aside; one that gets the rule from a
// separate index is as good as the program's own.
TEST(Preferences, ATableWithoutOneRowPerKeyIsMovedAsideAndOneWithItsOwnUniqueIndexIsKept) {
    const struct {
        const char* name;
        const char* sql;
        bool movedAside;
    } cases[] = {
        {"no unique key",
         "CREATE TABLE preferences (key TEXT, kind TEXT, value); INSERT INTO preferences VALUES "
         "('level', 'int', 3)",
         true},
        {"unique key over two columns", "CREATE TABLE preferences (key TEXT, kind TEXT, value, UNIQUE (key, kind))",
         true},
        {"no kind column", "CREATE TABLE preferences (key TEXT PRIMARY KEY, value)", true},
        {"a unique index of its own",
         "CREATE TABLE preferences (key TEXT NOT NULL, kind TEXT NOT NULL, value NOT NULL);"
         "CREATE UNIQUE INDEX byKey ON preferences (key);"
         "INSERT INTO preferences VALUES ('level', 'int', 3)",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        squish::testing::ScopedPreferences prefs;
        engine::Preferences::Install(nullptr);
        // The scoped store has already made its own table, so the file goes first and the SQL
        // starts from an empty database.
        std::filesystem::remove(prefs.File());
        WriteStore(prefs.File(), c.sql);

        squish::testing::LogCapture log;
        prefs.Reopen();
        std::filesystem::path aside = prefs.File();
        aside += ".corrupt-1";
        EXPECT_EQ(std::filesystem::exists(aside), c.movedAside);
        EXPECT_EQ(log.Errors().size(), c.movedAside ? 1u : 0u) << ::testing::PrintToString(log.Errors());
        // The second save meets a row that is already there, and must replace it rather than add
        // another.
        for (const int level : {5, 6}) {
            prefs.Store().SetInt("level", level);
            prefs.Reopen();
            EXPECT_EQ(prefs.Store().GetInt("level"), level);
        }
        // In the kept table the row with 3 was there before; after saving 5 and 6 there is still
        // one row, not three.
        EXPECT_EQ(prefs.Store().List().size(), 1u);
    }
}

TEST(Preferences, AHealthyFileThatCantBeWrittenIsKeptAndItsValuesLastTheRun) {
    const struct {
        const char* name;
        const char* blocked;
    } cases[] = {
        {"write-ahead log can't be made", "-wal"},
        {"shared memory can't be written", "-shm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        squish::testing::ScopedPreferences prefs;
        prefs.Store().SetInt("level", 7);
        prefs.Store().SetString("name", "jelly");
        engine::Preferences::Install(nullptr);
        // Read after closing, as the reference for the check that the file is left untouched.
        const std::string bytes = ReadFile(prefs.File());
        // A folder where the journal file goes stands for any file the process may not write, root or not.
        std::filesystem::path blocker = prefs.File();
        blocker += c.blocked;
        std::filesystem::create_directory(blocker);

        squish::testing::LogCapture log;
        prefs.Reopen();
        ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
        EXPECT_NE(log.Errors()[0].find(prefs.File().string()), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("changes won't be saved"), std::string::npos) << log.Errors()[0];
        EXPECT_FALSE(prefs.Store().KeepsChanges());
        EXPECT_EQ(prefs.Store().GetInt("level"), 7);
        EXPECT_EQ(prefs.Store().GetString("name"), "jelly");
        // This change lives in memory: the store reads it back, but the file must not show it.
        prefs.Store().SetInt("level", 8);
        EXPECT_EQ(prefs.Store().GetInt("level"), 8);
        EXPECT_EQ(log.Errors().size(), 1u) << "saves in memory are not faults";

        engine::Preferences::Install(nullptr);
        EXPECT_EQ(ReadFile(prefs.File()), bytes);
        std::filesystem::remove(blocker);
        // With the obstacle gone the same file opens normally and gives 7, the value saved before;
        // the 8 is lost with the run that set it.
        prefs.Reopen();
        EXPECT_TRUE(prefs.Store().KeepsChanges());
        EXPECT_EQ(prefs.Store().GetInt("level"), 7);
    }
}

TEST(Preferences, AFolderThatCannotHoldTheStoreFallsBackToMemory) {
    squish::testing::ScopedPreferences prefs;
    // An ordinary file stands where a folder is needed, so nothing can be created below it.
    const std::filesystem::path blocker = prefs.Folder() / "file-not-folder";
    WriteFile(blocker, "data");
    squish::testing::LogCapture log;
    auto store = Preferences::OpenFile(blocker / "prefs.db");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("last for this run only"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(ReadFile(blocker), "data");
    store->SetInt("x", 2);
    EXPECT_EQ(store->GetInt("x"), 2);
    // An empty path tells callers that no file stands behind the store.
    EXPECT_TRUE(store->File().empty());
}

// The parent kills the writing child mid-burst and checks that every key holds its last acknowledged value, or the one
// save in flight.
TEST(Preferences, AKilledWriterLeavesEveryKeyWithItsOldOrNewValue) {
    constexpr int keys = 8;
    for (const int killAfter : {40, 173, 311}) {
        SCOPED_TRACE(killAfter);
        squish::testing::ScopedPreferences prefs;
        const std::filesystem::path file = prefs.File();
        // The parent lets go of the file first, so the child opens it by itself.
        engine::Preferences::Install(nullptr);

        const int acknowledged = squish::testing::RunUntilKilled(killAfter, [&file](const auto& acknowledge) {
            auto store = Preferences::OpenFile(file);
            for (int save = 0;; ++save) {
                // Save number n writes round n / 8 + 1 to key n % 8: saves 0 to 7 put 1 in all the
                // keys, saves 8 to 15 put 2, so a value tells which save wrote it.
                store->SetInt("key" + std::to_string(save % keys), save / keys + 1);
                acknowledge(save);
            }
        });
        // More saves than asked for may be acknowledged before the child is stopped, so the checks
        // count from the number returned.
        ASSERT_GE(acknowledged, killAfter);

        squish::testing::LogCapture log;
        prefs.Reopen();
        // An interrupted save is no damage: the store opens without setting the file aside.
        EXPECT_TRUE(log.Errors().empty());
        for (int k = 0; k < keys; ++k) {
            // Saves 0 .. acknowledged-1 returned; save number `acknowledged` may or may not have landed.
            const int done = acknowledged / keys + (k < acknowledged % keys ? 1 : 0);
            // With 43 acknowledged, 43 / 8 is 5 and 3 are left over: keys 0 to 2 must hold 6, keys
            // 4 to 7 must hold 5, and key 3, next in turn, may hold 5 or 6.
            const int inFlight = k == acknowledged % keys ? done + 1 : done;
            // The default of 0 can't pass for a real value, since 40 saves or more have written
            // each key at least five times.
            const int value = prefs.Store().GetInt("key" + std::to_string(k), 0);
            EXPECT_TRUE(value == done || value == inFlight)
                << "key" << k << " holds " << value << ", expected " << done << " or " << inFlight;
        }
    }
}

}  // namespace
