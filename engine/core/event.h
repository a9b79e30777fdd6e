#pragma once
// A list of handlers bound to an owner, so one owner's handlers (or one owner's
// method) can be removed again. During a raise: a handler added is first called
// at the next raise; a handler removed is not called again, not even later in
// the same raise (its owner may be gone by then).
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace ronda {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds `fn` for `owner`; `key` distinguishes several handlers of one owner.
  void Add(const void* owner, Handler fn, uintptr_t key = 0) {
    entries_.push_back({owner, key, std::make_shared<Slot>(Slot{std::move(fn), true})});
  }
  /// Adds a member function; Remove(owner, method) takes it away again.
  template <class C>
  void Add(C* owner, void (C::*method)(Args...)) {
    Add(
        owner, [owner, method](Args... a) { (owner->*method)(a...); }, MethodKey(method));
  }
  template <class C>
  void Remove(C* owner, void (C::*method)(Args...)) {
    Erase([&](const Entry& e) { return e.owner == owner && e.key == MethodKey(method); });
  }
  void Remove(const void* owner, uintptr_t key) {
    Erase([&](const Entry& e) { return e.owner == owner && e.key == key; });
  }
  void RemoveAll(const void* owner) {
    Erase([&](const Entry& e) { return e.owner == owner; });
  }
  void Clear() {
    for (auto& e : entries_) e.slot->alive = false;
    entries_.clear();
  }
  size_t Count() const { return entries_.size(); }
  bool Has(const void* owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.owner == owner; });
  }

  void Invoke(Args... args) const {
    // Copy so handlers can add and remove handlers; a removed slot is marked dead.
    auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e.slot->alive) e.slot->fn(args...);
    }
  }

 private:
  struct Slot {
    Handler fn;
    bool alive;
  };
  struct Entry {
    const void* owner;
    uintptr_t key;
    std::shared_ptr<Slot> slot;
  };
  template <class M>
  static uintptr_t MethodKey(M method) {
    std::array<unsigned char, sizeof(M)> bytes;
    std::memcpy(bytes.data(), &method, sizeof(M));
    uintptr_t h = 1469598103934665603ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h | 1;  // never 0, the key of plain handlers
  }
  template <class P>
  void Erase(P pred) {
    for (auto& e : entries_) {
      if (pred(e)) e.slot->alive = false;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.slot->alive; }),
                   entries_.end());
  }
  std::vector<Entry> entries_;
};

}  // namespace ronda
