#pragma once
// A marker on the officer; it has no behaviour.
#include "engine/core/component.h"

namespace ronda {

class PlayerPath : public Component {};

}  // namespace ronda
