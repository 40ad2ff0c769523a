#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Schema.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace engine::standins_test {

inline std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
}

inline std::string Str(float v) {
    // Default stream formatting keeps six significant digits, so 0.7f is written as 0.7.
    std::ostringstream out;
    out << v;
    return out.str();
}

// Receives named operations and writes what it got as "<object>.<Op>[ arg]@<frame>".
class Probe : public Component {
public:
    Ref<Slider> slider;

    void Hit() { Note("Hit"); }
    void Take(float v) { Note("Take " + Str(v)); }
    void Name(std::string s) { Note("Name " + s); }
    void Fail() { throw RuntimeError("failed on purpose"); }
    void MoveSlider(float v) { slider->SetValue(v); }
    void Deactivate() { gameObject().SetActive(false); }

    // Scenes and CallOp reach these members by the strings given here, so renaming a string breaks
    // the scene texts that use it.
    static void Describe(Schema<Probe>& s) {
        s.Field("slider", &Probe::slider);
        s.Op("Hit", &Probe::Hit);
        s.Op("Take", &Probe::Take);
        s.Op("Name", &Probe::Name);
        s.Op("Fail", &Probe::Fail);
        s.Op("MoveSlider", &Probe::MoveSlider);
        s.Op("Deactivate", &Probe::Deactivate);
    }

private:
    void Note(const std::string& what) {
        Notes().push_back(gameObject().name + "." + what + "@" + std::to_string(Time::frameCount));
    }
};

// A second receiver type, to tell bindings that name their component apart.
class OtherProbe : public Probe {
public:
    static void Describe(Schema<OtherProbe>& s) { s.Inherit<Probe>(); }
};

class StandinTest : public ::testing::Test {
protected:
    StandinTest() {
        // A static initialiser runs once per process, so the types are registered once however
        // many fixtures are built.
        static const bool registered = [] {
            Registry::Register<Probe>("StandinProbe");
            Registry::Register<OtherProbe>("StandinOtherProbe");
            return true;
        }();
        (void)registered;
        Notes().clear();
    }
    ~StandinTest() override { Notes().clear(); }

    void Load(const std::string& text) {
        auto diagnostics = world.LoadSceneText(text);
        // The message is evaluated only on failure, so front() is not called on an empty list. A
        // failed assertion leaves Load() but not the calling test.
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
    }
    // Notes since the last call.
    std::vector<std::string> Take() { return std::exchange(Notes(), {}); }

    engine::testing::World world;
};

} // namespace engine::standins_test
