#pragma once
// The six-second countdown shown after a won mission or match: the HUD's
// rewarded panel counts down each second and the rewarded advertisement opens
// at zero. Setting the caller's cancel flag closes the panel instead.
#include "engine/core/routine.h"

namespace ronda {

/// Runs on the owning component's routines; `canceled` must outlive the
/// routine (a field of that component) and is cleared when the cancel is seen.
Routine RewardCountdown(bool& canceled);

}  // namespace ronda
