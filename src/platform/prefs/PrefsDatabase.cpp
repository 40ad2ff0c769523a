#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The `type` column holds the index of the value's alternative in PrefValue.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;
constexpr int kStringType = 2;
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

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string Bytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return data ? std::string(data, sqlite3_column_bytes(statement, column)) : std::string();
}

std::string Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? std::string()
                                                                         : sqlite3_errmsg(db);
}

// Runs a read-only statement, handing each row to `onRow`; returns the reason on failure.
template <typename OnRow> std::string Query(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (auto error = onRow(raw); !error.empty())
            return error;
    }
    return rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
}

std::string QuickCheck(sqlite3* db) {
    return Query(db, "PRAGMA quick_check(1)", [](sqlite3_stmt* row) {
        auto result = Text(row, 0);
        std::replace(result.begin(), result.end(), '\n', ' '); // one log line
        return result == "ok" ? std::string() : "quick_check: " + result;
    });
}

std::string CheckColumns(sqlite3* db) {
    std::size_t index = 0;
    auto error = Query(db, "PRAGMA table_info(prefs)", [&index](sqlite3_stmt* row) {
        const bool expected = index < kColumns.size() && Text(row, 1) == kColumns[index].name &&
                              Text(row, 2) == kColumns[index].type &&
                              sqlite3_column_int(row, 3) == kColumns[index].notNull &&
                              sqlite3_column_int(row, 5) == kColumns[index].primaryKey;
        ++index;
        return expected ? std::string() : std::string("unexpected columns in table prefs");
    });
    if (error.empty() && index != kColumns.size())
        return "unexpected columns in table prefs";
    return error;
}

// Returns whether the row could be read as a preference.
bool ReadRow(sqlite3_stmt* row, PrefMap& values) {
    if (sqlite3_column_type(row, 0) != SQLITE_BLOB || sqlite3_column_type(row, 1) != SQLITE_INTEGER)
        return false;
    const auto type = sqlite3_column_int64(row, 1);
    const auto valueType = sqlite3_column_type(row, 2);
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

} // namespace

void PrefsDatabase::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void PrefsDatabase::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<PrefsDatabase> database(new PrefsDatabase(raw));
    OpenResult result;
    if (rc != SQLITE_OK)
        result.error = sqlite3_errmsg(raw);
    else if (sqlite3_db_readonly(raw, "main") == 1)
        result.error = "the file is read-only";
    else
        result.error = database->CheckLayout();
    // Everything is read before the first write, so that a rejected file stays as it was.
    if (result.error.empty())
        result.error = database->Load(result.values);
    if (result.error.empty())
        result.error = database->Configure();
    if (result.error.empty())
        result.error = database->PrepareStatements();
    if (result.error.empty()) {
        result.database = std::move(database);
    } else {
        // Closing would otherwise checkpoint into the rejected file and delete its WAL.
        if (raw)
            sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        result.values.clear();
    }
    return result;
}

std::string PrefsDatabase::CheckLayout() {
    sqlite3* db = db_.get();
    if (auto error = QuickCheck(db); !error.empty())
        return error;
    std::vector<std::pair<std::string, std::string>> objects;
    auto error = Query(db, "SELECT type, name FROM sqlite_schema", [&objects](sqlite3_stmt* row) {
        objects.emplace_back(Text(row, 0), Text(row, 1));
        return std::string();
    });
    if (!error.empty())
        return error;
    fresh_ = objects.empty();
    for (const auto& [type, name] : objects) {
        if (type != "table" || name != "prefs")
            return "unexpected " + type + " " + name;
    }
    return fresh_ ? std::string() : CheckColumns(db);
}

std::string PrefsDatabase::Configure() {
    // WAL with synchronous=NORMAL: a commit is durable once it returns unless the machine itself
    // goes down, and an interrupted one is rolled back on the next open.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        if (auto error = Exec(db_.get(), sql); !error.empty())
            return error;
    }
    return fresh_ ? Exec(db_.get(), kCreateTable) : std::string();
}

std::string PrefsDatabase::PrepareStatements() {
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
            return sqlite3_errmsg(db_.get());
        statement->reset(raw);
    }
    return {};
}

std::string PrefsDatabase::Load(PrefMap& values) {
    if (fresh_)
        return {};
    int rowNumber = 0;
    return Query(db_.get(), "SELECT key, type, value FROM prefs",
                 [&values, &rowNumber](sqlite3_stmt* row) {
                     ++rowNumber;
                     return ReadRow(row, values) ? std::string()
                                                 : "invalid row " + std::to_string(rowNumber);
                 });
}

std::string PrefsDatabase::Write(const std::set<std::string>& keys, const PrefMap& values) {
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
        error_ = sqlite3_errmsg(db_.get());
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
        error_ = sqlite3_errmsg(db_.get());
        sqlite3_clear_bindings(statement);
        return false;
    }
    return Run(statement);
}

bool PrefsDatabase::Remove(const std::string& key) {
    if (sqlite3_bind_blob64(remove_.get(), 1, key.data(), key.size(), SQLITE_STATIC) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_.get());
        return false;
    }
    return Run(remove_.get());
}

std::string PrefsDatabase::Abandon() {
    if (sqlite3_get_autocommit(db_.get()) == 0)
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return std::exchange(error_, {});
}

} // namespace engine
