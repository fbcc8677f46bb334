#pragma once
// A plain object that a SafeObjectPool can keep for reuse.
namespace DAdodaDuda {

class ICacheAble {
 public:
  virtual ~ICacheAble() = default;
  // Clears the object for its next user.
  virtual void OnCacheReset() = 0;
  // Whether the object sits in a cache right now.
  virtual bool cacheFlag() const = 0;
  virtual void cacheFlag(bool inCache) = 0;
};

}  // namespace DAdodaDuda
