#pragma once

#include <ostream>

// The `game` tool's summary of the gameplay scene for `state` without a path: level number,
// time scale, the HUD's coin label, the three panels, the minimap and the steering choice.
void PrintGameState(std::ostream& out);

// What a player would see after each command at the `game` prompt: the screen's widgets and
// cut-scenes, the player on foot, the vehicle the player drives with its speed, and in the
// parking-jam mode the cars left and a map of the lot.
void PrintPlayerView(std::ostream& out);

// The closing figures of a `game` run, printed by its `summary` command: story levels completed
// and coins from the preference store, the parking-jam level, the full-screen adverts the ad
// network played, and the error lines logged while this object lived.
class RunSummary {
public:
    RunSummary();
    ~RunSummary();
    RunSummary(const RunSummary&) = delete;
    RunSummary& operator=(const RunSummary&) = delete;

    void Print(std::ostream& out) const;

private:
    int sinkId_;
    int errors_ = 0;
    int switchReports_ = 0; // the remote-switch manager's own reports, at error level by design
    int warnings_ = 0;
};
