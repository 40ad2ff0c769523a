#include "platform/physics/Physics.h"

namespace engine::Physics {

void StepContacts() {}
void Reset() {}

} // namespace engine::Physics
