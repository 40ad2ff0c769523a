#pragma once

#include "platform/anim/TimedOp.h"
#include "platform/core/Schema.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The animator stand-in: bool parameters, the state last played, and animation events. Its
// clock runs on scaled time while it is enabled on an active object and restarts at each enable
// and each Play; every event fires once per play, when the clock reaches its time.
class Animator : public Component {
public:
    std::map<std::string, bool> parameters; // declared parameters and their start values
    std::vector<TimedOp> events;
    float speed = 1.0f;

    // An undeclared parameter is reported as a warning and changes nothing.
    void SetBool(const std::string& name, bool value);
    [[nodiscard]] bool GetBool(const std::string& name) const;

    // Restarts the clock in the named state.
    void Play(const std::string& stateName);
    // Restarts the clock in the current state.
    void Rebind();
    [[nodiscard]] const std::string& currentState() const { return state_; }
    // Seconds since the play began.
    [[nodiscard]] double time() const { return static_cast<double>(clockUs_) / 1e6; }

    void OnEnable() override;
    void Update() override;

    static void Describe(Schema<Animator>& s);

private:
    void Restart();

    std::string state_;
    std::int64_t clockUs_ = 0;
    std::vector<std::size_t> pending_; // indices into events, by time
    std::size_t next_ = 0;
    std::uint64_t play_ = 0;
};

} // namespace engine
