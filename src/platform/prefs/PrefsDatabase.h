#pragma once

#include "platform/prefs/PrefValue.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Hashed, since game code reads some keys every frame; searched with a view of the key.
struct PrefKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        return std::hash<std::string_view>{}(key);
    }
};
using PrefMap = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;

// The path with `suffix` added to its file name, as SQLite names the journals beside a file.
[[nodiscard]] std::filesystem::path WithSuffix(const std::filesystem::path& path,
                                               std::string_view suffix);

// Why a preference file could not be opened for writing.
enum class PrefsProblem {
    None,
    ReadOnly, // readable only (the file or its folder): the values are loaded
    Busy,     // another connection kept it locked for the whole busy time-out
    Damaged,  // SQLite reports it as not a database or malformed
    Foreign,  // a sound database, but not laid out as a preference store
    Unusable, // anything else (cannot be created, input/output error, ...)
};

// One preference file: opened, checked and loaded as a whole, written in transactions.
class PrefsDatabase {
public:
    using Duration = std::chrono::milliseconds;

    struct OpenResult {
        std::unique_ptr<PrefsDatabase> database; // null unless the file is open for writing
        PrefMap values;                          // also when it is only readable
        std::string error;
        PrefsProblem problem = PrefsProblem::None;
    };

    // A failed step: the reason and what kind of failure it is.
    struct Failure {
        PrefsProblem problem = PrefsProblem::None;
        std::string reason;
        explicit operator bool() const { return problem != PrefsProblem::None; }
    };

    // Creates the file if it is absent. Every lock conflict is retried until `busyTimeout` has
    // passed. Nothing is written to a file that turns out to be unusable.
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& path, Duration busyTimeout);

    // Writes the current value of each key, deleting the keys absent from `values`, in one
    // transaction, retrying every lock conflict until `busyTimeout` has passed. On failure the
    // file is unchanged.
    [[nodiscard]] Failure Write(const std::set<std::string>& keys, const PrefMap& values,
                                Duration busyTimeout);

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    explicit PrefsDatabase(sqlite3* db) : db_(db) {}

    // Null, with the reason, when the connection cannot be made.
    [[nodiscard]] static std::unique_ptr<PrefsDatabase>
    Connect(const std::string& name, int flags, Duration busyTimeout, Failure& failure);
    static void Reject(std::unique_ptr<PrefsDatabase> database);
    [[nodiscard]] static OpenResult TryOpen(const std::filesystem::path& path,
                                            Duration busyTimeout);
    [[nodiscard]] static OpenResult OpenReadOnly(const std::filesystem::path& path,
                                                 Duration busyTimeout, std::string why);
    [[nodiscard]] Failure CheckAndLoad(PrefMap& values);
    [[nodiscard]] Failure CheckLayout();
    [[nodiscard]] Failure Configure(PrefMap& values);
    [[nodiscard]] Failure CreateTable(PrefMap& values);
    [[nodiscard]] Failure Load(PrefMap& values);
    [[nodiscard]] Failure PrepareStatements();
    [[nodiscard]] Failure TryWrite(const std::set<std::string>& keys, const PrefMap& values,
                                   Duration busyTimeout);
    [[nodiscard]] bool Run(sqlite3_stmt* statement);
    [[nodiscard]] bool Upsert(const std::string& key, const PrefValue& value);
    [[nodiscard]] bool Remove(const std::string& key);
    [[nodiscard]] Failure Abandon();

    // Declared first so the statements are finalized before the connection closes.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    Statement begin_;
    Statement commit_;
    Statement upsert_;
    Statement remove_;
    Failure failure_;    // why the last statement failed
    bool fresh_ = false; // the file had no tables yet
};

} // namespace engine
