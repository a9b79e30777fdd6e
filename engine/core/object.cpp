/*
 * Gives each object an id from an atomic counter and a shared handle that its destructor nulls, so
 * a Ref outliving the object reads null.
 */
#include "engine/core/object.h"

#include <atomic>

namespace ronda {

static std::atomic<uint64_t> g_nextId{1};

Object::Object() : id_(g_nextId++), handle_(std::make_shared<ObjectHandle>()) {
  handle_->object = this;
}

Object::~Object() { handle_->object = nullptr; }

}  // namespace ronda
