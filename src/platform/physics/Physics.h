#pragma once

namespace engine::Physics {

// One physics step's contact work: find touching pairs and send enter, stay and exit.
void StepContacts();
void Reset();

} // namespace engine::Physics
