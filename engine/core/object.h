#pragma once
// Base of everything that lives in a scene, and Ref<T>: a handle that reads null
// once its object has been destroyed.
#include <memory>
#include <string>

namespace ronda {

class Object;

struct ObjectHandle {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// A unique id for this run (never reused).
  uint64_t InstanceId() const { return id_; }
  /// True once Destroy() was called (the object stays usable until the frame ends).
  bool IsDestroying() const { return destroying_; }
  const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

 protected:
  void MarkDestroying() { destroying_ = true; }
  friend class World;
  friend class GameObject;

 private:
  std::string name_;
  uint64_t id_;
  bool destroying_ = false;
  std::shared_ptr<ObjectHandle> handle_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : handle_(p ? p->handle() : nullptr), ptr_(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return handle_ && handle_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void Reset() {
    handle_.reset();
    ptr_ = nullptr;
  }

 private:
  std::shared_ptr<ObjectHandle> handle_;
  T* ptr_ = nullptr;
};

}  // namespace ronda
