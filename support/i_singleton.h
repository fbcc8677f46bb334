#pragma once
// A singleton that wants a call once its instance has been made.
class ISingleton {
 public:
  virtual ~ISingleton() = default;
  virtual void OnSingletonInit() = 0;
};
