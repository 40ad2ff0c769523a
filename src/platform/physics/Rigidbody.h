#pragma once

#include "platform/core/GameObject.h"

namespace engine {

template <class T> class Schema;

// A body the physics step moves by its velocity. There is no collision response: components rely
// on contacts and on the damping value more than on real dynamics.
class Rigidbody : public Component {
public:
    static void Describe(Schema<Rigidbody>& s);

    ~Rigidbody() override;

    Vector3 velocity;         // world units per second
    float drag = 0;           // linear damping
    bool isKinematic = false; // moved only by its transform; the step leaves it alone

    void OnEnable() final;
    void OnDisable() final;

    // One physics step of dt seconds: damping, then motion.
    void Integrate(float dt);

private:
    friend class PhysicsWorld;
    int physicsId_ = -1;
};

} // namespace engine
