#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "tool/GameLoop.h"

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace gametool {

// The command language of the `game` executable: one command a line, from a script or a
// prompt. A line that fails prints "<source>:<line>: error: ..." and the run goes on.
class CommandInterpreter {
public:
    enum class Status { Ok, Failed, Quit, LimitReached };

    // Results go to `out`, errors to `err`.
    CommandInterpreter(GameLoop& loop, std::ostream& out, std::ostream& err);

    Status Execute(std::string_view line, std::string_view source, int lineNumber);
    // What is wrong with a line's words (its quotes, command and number of words), without
    // running it; empty when nothing is.
    [[nodiscard]] static std::string Check(std::string_view line);
    // Every line of `in` until its end, `quit` or the loop's limit. With a prompt, "> " before
    // each line. Returns the last line's status (Ok at the end of the input).
    Status Run(std::istream& in, std::string_view source, bool prompt = false);

    [[nodiscard]] int failures() const { return failures_; }

    // What `state` prints without a PATH: the game's own summary (HUD texts, panels), installed
    // by the executable. Process-wide, like the type registration.
    using StateReport = std::function<void(std::ostream&)>;
    static void SetStateReport(StateReport report) { stateReport_ = std::move(report); }
    // What a player would see, printed after each command typed at the prompt.
    static void SetViewReport(StateReport report) { viewReport_ = std::move(report); }
    // What `summary` prints: the run's closing figures, installed by the executable.
    static void SetSummaryReport(StateReport report) { summaryReport_ = std::move(report); }
    [[nodiscard]] static std::string_view CommandHelp();

    struct Token {
        std::string text;
        bool quoted = false;
    };

private:
    using Args = std::vector<Token>;
    struct Command;
    static const std::vector<Command>& Commands();
    struct Parsed {
        std::string_view text;            // the line without its comment
        const Command* command = nullptr; // null for an empty line or an error
        Args args;
        std::string error;
    };
    static Parsed Parse(std::string_view line);

    // Each returns an error message, empty on success.
    std::string Wait(const Args& a);
    std::string Frames(const Args& a);
    std::string Tap(const Args& a);
    std::string Type(const Args& a);
    std::string TouchAt(const Args& a);
    std::string SwipeFrom(const Args& a);
    std::string Load(const Args& a);
    std::string Signal(const Args& a);
    std::string SetActive(const Args& a);
    std::string Place(const Args& a);
    std::string Drive(const Args& a);
    std::string State(const Args& a);
    std::string Prefs(const Args& a);
    std::string SceneInfo(const Args& a);
    std::string Summary(const Args& a);
    std::string Tree(const Args& a);
    std::string TimeScale(const Args& a);
    std::string Pause(const Args& a);
    std::string Resume(const Args& a);
    std::string Quit(const Args& a);
    std::string Help(const Args& a);

    // The object at a path, active or not; null with `error` set when there is none.
    engine::GameObject* Find(const std::string& path, std::string& error) const;
    // The object at `word` when it is a path, else the one on screen that `byName` finds.
    using FindByName = engine::GameObject* (*)(const std::string& name, std::string& error);
    engine::GameObject* FindOnScreen(const std::string& word, FindByName byName,
                                     std::string& error) const;
    // The pixel point given by a[first] and a[first + 1]; an error message, empty on success.
    std::string ScreenPoint(const Args& a, std::size_t first, engine::Vector3& at) const;
    void PlayTouches();
    // Why a drive stopped short of its marker; empty when it arrived or the run's limit came.
    struct DriveEnd {
        std::string why;
        bool failed = false; // an error of the script rather than something the game did
    };
    // Moves the object toward the marker at `speed` units a scaled second, a frame at a time.
    DriveEnd DriveTo(const engine::Ref<engine::GameObject>& car,
                     const engine::Ref<engine::GameObject>& marker, double speed);
    // One frame; false, with the limit noted, when none ran.
    bool Step();
    // Frames until the active scene has had its first frame (and, with `requestedLoads`, until
    // a requested load has been carried out); false at the limit.
    bool Settle(bool requestedLoads);
    // Frames until the real frame clock has run `us`; false at the limit.
    bool RunFor(std::int64_t us);
    void Fail(std::string_view source, int lineNumber, const std::string& message);

    // A swipe command's drag: long enough for any swipe threshold, in short steps so that the
    // swipe starts close to where the finger went down.
    static constexpr float kSwipePixels = 240.0f;
    static constexpr int kSwipeMoves = 8;
    static constexpr int kMaxSettleFrames = 50;

    static inline StateReport stateReport_;
    static inline StateReport viewReport_;
    static inline StateReport summaryReport_;

    GameLoop& loop_;
    std::ostream& out_;
    std::ostream& err_;
    int failures_ = 0;
    bool quit_ = false;
    bool limitHit_ = false;
    bool echo_ = false; // script lines are echoed with their stamp
};

} // namespace gametool
