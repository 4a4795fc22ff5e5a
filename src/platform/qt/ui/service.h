#pragma once
// UI services: every modal dialog, sound, launcher, clock and screen query of the program goes
// through one small interface per service. Each interface T provides `static T& real()`, its Qt
// implementation; tests install a fake with ScopedService so that nothing blocks or plays.

#include <utility>

namespace bx::platform {

template <class T>
class Service {
 public:
  static T& get() { return installed_ != nullptr ? *installed_ : T::real(); }
  // Installs s (not owned; nullptr restores the real one) and returns the previous one.
  static T* install(T* s) { return std::exchange(installed_, s); }

 private:
  // Not owned: the service a ScopedService installed, which puts the one before it back when it
  // goes; null: the real one.
  static inline T* installed_ = nullptr;
};

template <class T>
T& ui() {
  return Service<T>::get();
}

// Installs a service for the lifetime of the object, then restores the previous one.
template <class T>
class ScopedService {
 public:
  explicit ScopedService(T& s) : previous_(Service<T>::install(&s)) {}
  ~ScopedService() { Service<T>::install(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  T* previous_;  // not owned: the service installed before, put back when the scope ends
};

}  // namespace bx::platform
