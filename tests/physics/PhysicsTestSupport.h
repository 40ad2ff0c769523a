/*
 * Shared fixture for the physics tests: probes write the handlers they receive into one static
 * list, and a test drains it with Take to compare it with the calls it expects. Box builds the
 * usual collider with a probe on it, and world runs the steps.
 */
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::physics_test {

// The static sits in an inline function, so the test files linked into one program share a single
// list.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes every contact handler it receives as "<object>.<Handler>(<other object>)" and runs an
// optional action on the handler's other side.
class ContactProbe : public Component {
public:
    std::string label;
    std::function<void(Collider& other)> onEnter;
    std::function<void(Collider& other)> onStay;

    void OnTriggerEnter(Collider& o) override { Seen("TriggerEnter", o, onEnter); }
    void OnTriggerStay(Collider& o) override { Seen("TriggerStay", o, onStay); }
    // Exits pass an empty function, so no action follows them.
    void OnTriggerExit(Collider& o) override { Seen("TriggerExit", o, {}); }
    void OnCollisionEnter(Collision& c) override { Seen("CollisionEnter", c.collider(), onEnter); }
    void OnCollisionStay(Collision& c) override { Seen("CollisionStay", c.collider(), onStay); }
    void OnCollisionExit(Collision& c) override { Seen("CollisionExit", c.collider(), {}); }

private:
    void Seen(const char* what, Collider& other, const std::function<void(Collider&)>& action) {
        // The event is written before the action runs, so whatever the action causes comes after
        // it in the list.
        Events().push_back((label.empty() ? gameObject().name : label) + "." + what + "(" +
                           other.gameObject().name + ")");
        if (action)
            action(other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Also drops what probes may have logged while the previous world was torn down, since that
    // happens after the destructor's own clear.
    PhysicsTest() { Events().clear(); }
    ~PhysicsTest() override { Events().clear(); }

    enum class Body { None, Kinematic, Dynamic };

    // An object with a box collider and a probe.
    GameObject& Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                    bool trigger = false, Body body = Body::None) {
        GameObject& go = CreateGameObject(name);
        go.transform().SetPosition(position);
        auto& box = go.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        // None adds no Rigidbody at all; Kinematic and Dynamic differ only in this flag.
        if (body != Body::None)
            go.AddComponent<Rigidbody>().isKinematic = body == Body::Kinematic;
        go.AddComponent<ContactProbe>();
        return go;
    }

    // Events since the last call.
    std::vector<std::string> Take() { return std::exchange(Events(), {}); }

    engine::testing::World world;
};

} // namespace engine::physics_test
