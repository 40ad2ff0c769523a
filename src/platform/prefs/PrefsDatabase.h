#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue>;

// One preference file: opened, checked and loaded as a whole, written in transactions.
class PrefsDatabase {
public:
    struct OpenResult {
        std::unique_ptr<PrefsDatabase> database; // null when the file cannot be used
        PrefMap values;
        std::string error;
    };

    // Creates the file if it is absent. Fails on anything that is not a sound preference file.
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& path);

    // Writes the current value of each key, deleting the keys absent from `values`, in one
    // transaction. Returns the reason on failure, in which case the file is unchanged.
    [[nodiscard]] std::string Write(const std::set<std::string>& keys, const PrefMap& values);

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    explicit PrefsDatabase(sqlite3* db) : db_(db) {}

    [[nodiscard]] std::string PrepareStatements();
    [[nodiscard]] std::string CheckLayout();
    [[nodiscard]] std::string Configure();
    [[nodiscard]] std::string Load(PrefMap& values);
    [[nodiscard]] bool Run(sqlite3_stmt* statement);
    [[nodiscard]] bool Upsert(const std::string& key, const PrefValue& value);
    [[nodiscard]] bool Remove(const std::string& key);
    [[nodiscard]] std::string Abandon();

    // Declared first so the statements are finalized before the connection closes.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    Statement begin_;
    Statement commit_;
    Statement upsert_;
    Statement remove_;
    std::string error_;  // why the last statement failed
    bool fresh_ = false; // the file had no tables yet
};

} // namespace engine
