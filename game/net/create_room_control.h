#pragma once
// Marks the create-room tab; it has no behaviour of its own.
#include "engine/core/component.h"

namespace ronda {
class CreateRoomControl : public Component {};
}  // namespace ronda
