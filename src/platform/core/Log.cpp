/*
 * Stamps each message with the game clock, passes it to the registered sinks in the order they
 * were added, then stores it unless storing is switched off. One function-local state holds the
 * sinks, the stored entries and the id counter for all callers, with no lock around it. The Debug
 * functions only choose a level and forward to Write.
 */
#include "platform/core/Log.h"

#include "platform/time/Time.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    std::vector<LogEntry> entries;
    bool keepEntries = true;
    int nextSinkId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string message) {
    LogEntry entry{level, std::move(message), Time::ClockUs()};
    auto& state = State();
    // A sink may add or remove sinks; walk a copy.
    auto sinks = state.sinks;
    for (auto& [id, sink] : sinks)
        sink(entry);
    // Stored after the sinks have run, so a sink that reads Entries() does not find the current
    // line there yet.
    if (state.keepEntries)
        state.entries.push_back(std::move(entry));
}

int Log::AddSink(Sink sink) {
    auto& state = State();
    int id = state.nextSinkId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    // An id that is not registered removes nothing.
    std::erase_if(sinks, [id](const auto& s) { return s.first == id; });
}

const std::vector<LogEntry>& Log::Entries() {
    return State().entries;
}

void Log::SetKeepEntries(bool keep) {
    State().keepEntries = keep;
}

void Log::Reset() {
    // Only the entries go; sinks, ids and the keep setting survive.
    State().entries.clear();
}

namespace Debug {
void Log(std::string message) {
    engine::Log::Write(LogLevel::Info, std::move(message));
}
void LogWarning(std::string message) {
    engine::Log::Write(LogLevel::Warning, std::move(message));
}
void LogError(std::string message) {
    engine::Log::Write(LogLevel::Error, std::move(message));
}
} // namespace Debug

} // namespace engine
