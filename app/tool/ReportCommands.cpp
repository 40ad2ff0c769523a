/*
 * Prints reports to out_ and keeps the returned string for errors, so an empty return means the
 * report was written.
 */
#include "platform/prefs/PrefsStore.h"
#include "tool/CommandInterpreter.h"
#include "tool/CommandText.h"
#include "tool/LogPrinter.h"

using namespace engine;

namespace gametool {

// An empty store still prints its heading, "prefs: 0 keys"; only a count of exactly one takes the
// singular.
std::string CommandInterpreter::Prefs(const Args&) {
    auto entries = PrefsStore::Dump();
    out_ << "prefs: " << entries.size() << (entries.size() == 1 ? " key" : " keys") << "\n";
    for (const auto& e : entries) {
        out_ << "  " << Quoted(e.key) << " ";
        // The type tag decides which of e.i, e.f and e.s is read.
        switch (e.type) {
        case PrefsStore::Entry::Type::Int:
            out_ << "(int) = " << e.i;
            break;
        case PrefsStore::Entry::Type::Float:
            out_ << "(float) = " << FormatFloat(e.f);
            break;
        case PrefsStore::Entry::Type::String:
            out_ << "(string) = " << Quoted(e.s);
            break;
        }
        out_ << "\n";
    }
    return "";
}

std::string CommandInterpreter::SceneInfo(const Args&) {
    out_ << "scene: " << DescribeActiveScene() << "\n";
    return "";
}

std::string CommandInterpreter::Summary(const Args&) {
    // The report is optional, so it is tested before the call.
    if (!summaryReport_)
        return "summary: no run summary is installed";
    summaryReport_(out_);
    return "";
}

} // namespace gametool
