// SPDX-License-Identifier: MIT
// An event that only its owner raises. Pieces and the clock expose one of these as a
// public member (OnTrigger, OutOfTime): anyone may subscribe and unsubscribe, but raising
// it, or dropping its subscribers, is the owning component's business alone.
#pragma once

#include "platform/Event.h"

namespace tw {

template <class Owner, class... Args>
class OwnedEvent {
 public:
  template <class T>
  void Subscribe(T* target, void (T::*method)(Args...)) {
    event_.Subscribe(target, method);
  }
  template <class T>
  void Unsubscribe(T* target, void (T::*method)(Args...)) {
    event_.Unsubscribe(target, method);
  }

 private:
  friend Owner;
  void Raise(Args... args) const { event_.Raise(args...); }
  // A clone of a template must not inherit whoever listened to the original.
  void Clear() { event_ = {}; }

  Event<Args...> event_;
};

}  // namespace tw
