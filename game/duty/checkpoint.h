#pragma once
// A checkpoint of an online race lap; the race counts them in `next` order.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Checkpoint : public Component {
 public:
  bool isStartFinish = false;
  Ref<Checkpoint> next;
};

}  // namespace ronda
