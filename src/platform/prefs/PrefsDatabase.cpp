#include "platform/prefs/PrefsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The `type` column holds the index of the value's alternative in PrefValue.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;
constexpr int kStringType = 2;
// These numbers are on disk in existing stores, so reordering PrefValue's alternatives has to
// break the build rather than change what old rows mean.
static_assert(std::is_same_v<std::variant_alternative_t<kIntType, PrefValue>, int>);
static_assert(std::is_same_v<std::variant_alternative_t<kFloatType, PrefValue>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kStringType, PrefValue>, std::string>);

// Keys and strings are BLOBs so that any bytes survive; floats are stored as their bit pattern
// because SQLite would turn a NaN into NULL.
constexpr const char* kCreateTable = "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, type "
                                     "INTEGER NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";

struct Column {
    std::string_view name;
    std::string_view type;
    int notNull;
    int primaryKey;
};

constexpr std::array<Column, 3> kColumns{{
    {"key", "BLOB", 1, 1},
    {"type", "INTEGER", 1, 0},
    {"value", "ANY", 1, 0},
}};

using Failure = PrefsDatabase::Failure;

// How a failed SQLite call is handled, from its result code.
PrefsProblem ProblemOf(int code) {
    // The low byte is the primary result code, so extended codes fold into it:
    // SQLITE_READONLY_DIRECTORY is 1544, and 1544 & 0xff is 8, SQLITE_READONLY.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return PrefsProblem::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return PrefsProblem::Damaged;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return PrefsProblem::ReadOnly;
    default:
        return PrefsProblem::Unusable;
    }
}

Failure LastFailure(sqlite3* db) {
    // The message is copied at once, because a later call on the connection may replace it.
    return {ProblemOf(sqlite3_errcode(db)), sqlite3_errmsg(db)};
}

Failure Foreign(std::string reason) {
    return {PrefsProblem::Foreign, std::move(reason)};
}

std::string Text(sqlite3_stmt* statement, int column) {
    // NULL becomes an empty string, and the text ends at its first zero byte; Bytes is the one to
    // use for stored data.
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string Bytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    // SQLite returns a null pointer for a zero-length blob, so an empty key or string comes back
    // as "". The explicit length keeps embedded zero bytes.
    return data ? std::string(data, sqlite3_column_bytes(statement, column)) : std::string();
}

Failure Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? Failure{}
                                                                         : LastFailure(db);
}

// Runs a read-only statement, handing each row to `onRow`.
template <typename OnRow> Failure Query(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return LastFailure(db);
    // Owns the statement from here on, so the early return for a failing row finalizes it too.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (auto failure = onRow(raw))
            return failure;
    }
    // The loop also ends on an error, so only SQLITE_DONE means that all rows were seen.
    return rc == SQLITE_DONE ? Failure{} : LastFailure(db);
}

Failure QuickCheck(sqlite3* db) {
    return Query(db, "PRAGMA quick_check(1)", [](sqlite3_stmt* row) {
        auto result = Text(row, 0);
        std::replace(result.begin(), result.end(), '\n', ' '); // one log line
        return result == "ok" ? Failure{}
                              : Failure{PrefsProblem::Damaged, "quick_check: " + result};
    });
}

Failure CheckColumns(sqlite3* db) {
    std::size_t index = 0;
    auto failure = Query(db, "PRAGMA table_info(prefs)", [&index](sqlite3_stmt* row) {
        const bool expected = index < kColumns.size() && Text(row, 1) == kColumns[index].name &&
                              Text(row, 2) == kColumns[index].type &&
                              sqlite3_column_int(row, 3) == kColumns[index].notNull &&
                              sqlite3_column_int(row, 5) == kColumns[index].primaryKey;
        // Counts the rows, so columns are compared by position and a fourth one fails the bounds
        // test above.
        ++index;
        return expected ? Failure{} : Foreign("unexpected columns in table prefs");
    });
    // Missing columns show only in the count: a table with just key and type passes row by row but
    // ends with index 2 instead of 3.
    if (!failure && index != kColumns.size())
        return Foreign("unexpected columns in table prefs");
    return failure;
}

// A path as a file: URI, every byte that could mean something in a URI escaped.
std::string FileUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            constexpr const char* kHex = "0123456789ABCDEF";
            // Two hex digits, high half first: a space (0x20) becomes %20 and '?' (0x3F) becomes
            // %3F. Left bare, a '?' in the path would start the URI's parameters.
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return uri;
}

// Returns whether the row could be read as a preference.
bool ReadRow(sqlite3_stmt* row, PrefMap& values) {
    // The storage classes are tested first because SQLite's column getters convert silently, which
    // would let a malformed row pass as a valid one.
    if (sqlite3_column_type(row, 0) != SQLITE_BLOB || sqlite3_column_type(row, 1) != SQLITE_INTEGER)
        return false;
    const auto type = sqlite3_column_int64(row, 1);
    const auto valueType = sqlite3_column_type(row, 2);
    // Read whatever the storage class is, but used only in the branches that found an INTEGER. It
    // is 64 bits wide so that the range tests see the real value: 3000000000 with the int type is
    // refused, not truncated.
    const auto number = sqlite3_column_int64(row, 2);
    PrefValue value;
    if (type == kIntType && valueType == SQLITE_INTEGER &&
        number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max())
        value = static_cast<int>(number);
    else if (type == kFloatType && valueType == SQLITE_INTEGER && number >= 0 &&
             number <= std::numeric_limits<std::uint32_t>::max())
        value = std::bit_cast<float>(static_cast<std::uint32_t>(number));
    else if (type == kStringType && valueType == SQLITE_BLOB)
        value = Bytes(row, 2);
    else
        return false;
    values.emplace(Bytes(row, 0), std::move(value));
    return true;
}

bool Writable(const std::filesystem::path& path) {
    // AT_EACCESS tests the effective user and group, which are the ones that count when the file
    // is opened; the default would test the real ones.
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether the file is there and this process may not write it, asked in one call: another game
// on the same store removes its journals when it closes, and one that went between a look for it
// and the question would pass for read-only.
bool ReadOnlyFile(const std::filesystem::path& path) {
    return !Writable(path) && (errno == EACCES || errno == EROFS || errno == EPERM);
}

// Why this process cannot write the store: its folder (where SQLite keeps its journals), the
// file or a journal beside it is read-only. "" when it can.
std::string WhyNotWritable(const std::filesystem::path& path) {
    const auto folder = path.has_parent_path() ? path.parent_path() : ".";
    if (!Writable(folder))
        return "its folder is read-only";
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const auto file = WithSuffix(path, suffix);
        if (!ReadOnlyFile(file))
            continue;
        if (!*suffix)
            return "the file is read-only";
        std::string reason(1, '"');
        return reason.append(file.string()).append("\" is read-only");
    }
    return {};
}

// How long a lock conflict that SQLite reported at once is left to clear before the next try.
constexpr PrefsDatabase::Duration kRetryPause{2};

// Calls `attempt` with the time left of `busyTimeout` until it meets no lock conflict or the time
// is up. SQLite waits for most locks itself, but reports some conflicts at once (two connections
// switching a new file to write-ahead logging, a stale read snapshot): those are tried again
// from the start, in a fresh transaction.
template <typename Attempt> auto WhileLocked(PrefsDatabase::Duration busyTimeout, Attempt attempt) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + busyTimeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<PrefsDatabase::Duration>(deadline - Clock::now());
        auto result = attempt(std::max(left, PrefsDatabase::Duration::zero()));
        const auto now = Clock::now();
        if (result.problem != PrefsProblem::Busy || now >= deadline)
            return result;
        std::this_thread::sleep_for(std::min<Clock::duration>(kRetryPause, deadline - now));
    }
}

} // namespace

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    // Appended to the raw string because operator/ would add a separator: "a/prefs.db" with "-wal"
    // gives "a/prefs.db-wal".
    auto name = path.native();
    name += suffix;
    return name;
}

void PrefsDatabase::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void PrefsDatabase::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::Connect(const std::string& name, int flags,
                                                      Duration busyTimeout, Failure& failure) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails, and it must still be closed, so
    // it is owned before rc is looked at.
    std::unique_ptr<PrefsDatabase> database(new PrefsDatabase(raw));
    if (rc != SQLITE_OK) {
        // The message belongs to the connection, so it is copied into failure before the return
        // closes it. Without a handle only the generic text for rc is available.
        failure = {ProblemOf(rc), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
        return nullptr;
    }
    // Set before any statement runs, so the checks while opening wait for a lock as well.
    sqlite3_busy_timeout(raw, static_cast<int>(busyTimeout.count()));
    return database;
}

// Takes the connection over, so it is closed once the call is done. Null is accepted, as left by a
// failed Connect.
void PrefsDatabase::Reject(std::unique_ptr<PrefsDatabase> database) {
    // Closing would otherwise checkpoint into the rejected file and delete its WAL.
    if (database)
        sqlite3_db_config(database->db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& path,
                                              Duration busyTimeout) {
    return WhileLocked(busyTimeout, [&path](Duration wait) { return TryOpen(path, wait); });
}

PrefsDatabase::OpenResult PrefsDatabase::TryOpen(const std::filesystem::path& path,
                                                 Duration busyTimeout) {
    std::error_code ec;
    if (auto reason = WhyNotWritable(path); !reason.empty()) {
        if (std::filesystem::exists(path, ec))
            return OpenReadOnly(path, busyTimeout, std::move(reason));
        return {nullptr, {}, std::move(reason), PrefsProblem::Unusable};
    }
    Failure failure;
    auto database =
        Connect(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeout, failure);
    OpenResult result;
    // Everything is read before the first write, so that a rejected file stays as it was.
    if (database)
        failure = database->CheckAndLoad(result.values);
    if (!failure && sqlite3_db_readonly(database->db_.get(), "main") == 1)
        failure = {PrefsProblem::ReadOnly, "the file is read-only"};
    if (!failure)
        failure = database->Configure(result.values);
    if (!failure)
        failure = database->PrepareStatements();
    if (!failure) {
        result.database = std::move(database);
        return result;
    }
    Reject(std::move(database));
    if (failure.problem == PrefsProblem::ReadOnly && std::filesystem::exists(path, ec))
        return OpenReadOnly(path, busyTimeout, std::move(failure.reason));
    return {nullptr, {}, std::move(failure.reason), failure.problem};
}

PrefsDatabase::OpenResult PrefsDatabase::OpenReadOnly(const std::filesystem::path& path,
                                                      Duration busyTimeout, std::string why) {
    // A write-ahead log may hold the latest commits and is read with the usual locks, which
    // leave lock files beside the store. Without one the file is all there is: read as
    // immutable, nothing is created beside it.
    std::error_code ec;
    const bool wal = std::filesystem::exists(WithSuffix(path, "-wal"), ec);
    Failure failure;
    // The path goes in as a URI because immutable can be requested only as a URI parameter.
    auto database = Connect(FileUri(path) + (wal ? "?mode=ro" : "?immutable=1"),
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, busyTimeout, failure);
    OpenResult result;
    if (database)
        failure = database->CheckAndLoad(result.values);
    // Closed on success too: the values are in memory and the caller gets no connection.
    Reject(std::move(database));
    if (!failure)
        return {nullptr, std::move(result.values), std::move(why), PrefsProblem::ReadOnly};
    // ReadOnly promises loaded values. A file that cannot even be read must not carry it, so it
    // becomes Unusable.
    if (failure.problem == PrefsProblem::ReadOnly)
        failure.problem = PrefsProblem::Unusable;
    return {nullptr, {}, std::move(failure.reason), failure.problem};
}

Failure PrefsDatabase::CheckAndLoad(PrefMap& values) {
    // The layout check has to come first, because it sets fresh_, which Load relies on.
    auto failure = CheckLayout();
    return failure ? failure : Load(values);
}

Failure PrefsDatabase::CheckLayout() {
    sqlite3* db = db_.get();
    if (auto failure = QuickCheck(db))
        return failure;
    std::vector<std::pair<std::string, std::string>> objects;
    auto failure = Query(db, "SELECT type, name FROM sqlite_schema", [&objects](sqlite3_stmt* row) {
        objects.emplace_back(Text(row, 0), Text(row, 1));
        return Failure{};
    });
    if (failure)
        return failure;
    // A zero-length file is a valid empty database to SQLite, so it passes the check above and
    // counts as fresh, like one just created.
    fresh_ = objects.empty();
    // Indexes, views and triggers are refused as well. A prefs table made without WITHOUT ROWID
    // fails here too, since its BLOB primary key adds an automatic index to the schema.
    for (const auto& [type, name] : objects) {
        if (type != "table" || name != "prefs")
            return Foreign("unexpected " + type + " " + name);
    }
    return fresh_ ? Failure{} : CheckColumns(db);
}

Failure PrefsDatabase::Configure(PrefMap& values) {
    // WAL with synchronous=NORMAL: a commit is durable once it returns unless the machine itself
    // goes down, and an interrupted one is rolled back on the next open. NORMAL first, so that
    // turning a new file to WAL syncs no more than a commit would.
    for (const char* sql : {"PRAGMA synchronous=NORMAL", "PRAGMA journal_mode=WAL"}) {
        if (auto failure = Exec(db_.get(), sql))
            return failure;
    }
    return fresh_ ? CreateTable(values) : Failure{};
}

Failure PrefsDatabase::CreateTable(PrefMap& values) {
    // Another process may have created the store since the first look: looked at again inside
    // the write transaction, the table is created only if it is still absent.
    auto failure = Exec(db_.get(), "BEGIN IMMEDIATE");
    // Updates fresh_ as well: if another process has made the table meanwhile, its rows are loaded
    // into values and the creation below is skipped.
    if (!failure)
        failure = CheckAndLoad(values);
    if (!failure && fresh_)
        failure = Exec(db_.get(), kCreateTable);
    if (!failure)
        failure = Exec(db_.get(), "COMMIT");
    // Autocommit is 0 only while a transaction is open, so nothing is rolled back when BEGIN
    // failed or SQLite has already undone the work. failure keeps the original cause.
    if (failure && sqlite3_get_autocommit(db_.get()) == 0)
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

Failure PrefsDatabase::PrepareStatements() {
    // SQLite resolves table names while preparing, so prefs has to exist by now; Open therefore
    // runs Configure first.
    const std::pair<Statement*, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&upsert_, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO "
                   "UPDATE SET type = excluded.type, value = excluded.value"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
            SQLITE_OK)
            return LastFailure(db_.get());
        statement->reset(raw);
    }
    return {};
}

Failure PrefsDatabase::Load(PrefMap& values) {
    // There is no table to select from yet, and values stays as it is.
    if (fresh_)
        return {};
    // ReadRow's emplace keeps an entry that is already there, so older values have to go first.
    values.clear();
    int rowNumber = 0;
    // One unreadable row fails the whole load, so a store is never half accepted. Rows are
    // numbered from 1 for the message.
    return Query(
        db_.get(), "SELECT key, type, value FROM prefs", [&values, &rowNumber](sqlite3_stmt* row) {
            ++rowNumber;
            return ReadRow(row, values) ? Failure{}
                                        : Foreign("invalid row " + std::to_string(rowNumber));
        });
}

Failure PrefsDatabase::Write(const std::set<std::string>& keys, const PrefMap& values,
                             Duration busyTimeout) {
    return WhileLocked(busyTimeout, [&](Duration wait) { return TryWrite(keys, values, wait); });
}

Failure PrefsDatabase::TryWrite(const std::set<std::string>& keys, const PrefMap& values,
                                Duration busyTimeout) {
    sqlite3_busy_timeout(db_.get(), static_cast<int>(busyTimeout.count()));
    if (!Run(begin_.get()))
        return Abandon();
    for (const auto& key : keys) {
        const auto it = values.find(key);
        const bool written = it == values.end() ? Remove(key) : Upsert(key, it->second);
        if (!written)
            return Abandon();
    }
    if (!Run(commit_.get()))
        return Abandon();
    return {};
}

bool PrefsDatabase::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE)
        failure_ = LastFailure(db_.get());
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool PrefsDatabase::Upsert(const std::string& key, const PrefValue& value) {
    sqlite3_stmt* statement = upsert_.get();
    int rc = sqlite3_bind_blob64(statement, 1, key.data(), key.size(), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) {
        if (const auto* i = std::get_if<int>(&value))
            rc = sqlite3_bind_int(statement, 3, *i);
        else if (const auto* f = std::get_if<float>(&value))
            rc = sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*f));
        else {
            const auto& s = std::get<std::string>(value);
            rc = sqlite3_bind_blob64(statement, 3, s.data(), s.size(), SQLITE_STATIC);
        }
    }
    if (rc != SQLITE_OK) {
        failure_ = LastFailure(db_.get());
        sqlite3_clear_bindings(statement);
        return false;
    }
    return Run(statement);
}

bool PrefsDatabase::Remove(const std::string& key) {
    if (sqlite3_bind_blob64(remove_.get(), 1, key.data(), key.size(), SQLITE_STATIC) != SQLITE_OK) {
        failure_ = LastFailure(db_.get());
        return false;
    }
    return Run(remove_.get());
}

Failure PrefsDatabase::Abandon() {
    if (sqlite3_get_autocommit(db_.get()) == 0)
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return std::exchange(failure_, {});
}

} // namespace engine
