// SPDX-License-Identifier: MIT
// A multicast event. Handlers are (object, member function) pairs, so the same pair can be
// unsubscribed later; raising calls a snapshot of the handlers, so a handler may subscribe
// or unsubscribe (itself or others) while it runs without upsetting the call in progress.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace tw {

template <class... Args>
class Event {
 public:
  template <class T>
  void Subscribe(T* target, void (T::*method)(Args...)) {
    handlers_.push_back(
        {target, Key(method), [target, method](Args... args) { (target->*method)(args...); }});
  }
  // Removes one subscription of this pair (the most recent), as a delegate's -= does.
  template <class T>
  void Unsubscribe(T* target, void (T::*method)(Args...)) {
    auto key = Key(method);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->target == target && it->method == key) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  void Raise(Args... args) const {
    std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot) h.call(args...);
  }

 private:
  struct Handler {
    const void* target;
    std::vector<unsigned char> method;
    std::function<void(Args...)> call;
  };
  // Member function pointers only compare within one type; their bytes identify them here.
  template <class M>
  static std::vector<unsigned char> Key(M method) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
    return std::vector<unsigned char>(bytes, bytes + sizeof(M));
  }
  std::vector<Handler> handlers_;
};

}  // namespace tw
