#pragma once
// A capped stack of reusable plain objects, one pool per type for the whole run (a lazily made
// singleton). T implements ICacheAble and has a default constructor.
//
//   auto& pool = DAdodaDuda::SafeObjectPool<ResRecord>::Instance();
//   pool.Init(32, 8);
//   ResRecord* r = pool.Allocate();   // null once maxCreateCount objects exist and none is cached
//   pool.Recycle(r);                  // false (and r dropped) when the cache is full
//
// The pool owns every object it made; Allocate lends one out and Recycle takes it back. An object
// dropped because the cache was full stays owned by the pool (it is reset and never lent again), so
// no pointer a caller still holds can dangle.
#include <memory>
#include <stack>
#include <type_traits>
#include <vector>

#include "support/i_cache_able.h"
#include "support/t_singleton.h"

namespace DAdodaDuda {

template <class T>
class SafeObjectPool : public TSingleton<SafeObjectPool<T>> {
  static_assert(std::is_base_of_v<ICacheAble, T>, "pooled objects implement ICacheAble");

 public:
  // maxCount: the most objects the cache keeps (0 or less: no limit). The cache is filled with new
  // objects up to initCount (or maxCount when that is smaller and above 0).
  void Init(int maxCount, int initCount) {
    m_MaxCount = maxCount;
    int target = (maxCount > 0 && maxCount < initCount) ? maxCount : initCount;
    while (currentCount() < target) {
      T* t = Make();
      if (!Recycle(t)) break;
    }
  }

  // A cached object, else a new one while the creation cap allows; null beyond it.
  T* Allocate() {
    T* result = nullptr;
    if (m_CacheStack && !m_CacheStack->empty()) {
      result = m_CacheStack->top();
      m_CacheStack->pop();
    } else if (m_MaxCreateCount == 0) {
      result = Make();
    } else if (m_MaxCreateCount < 0 || m_CreateCount >= m_MaxCreateCount) {
      return nullptr;
    } else {
      result = Make();
    }
    result->cacheFlag(false);
    return result;
  }

  // Takes an object back. False for null, for an object already cached, and when the cache is full
  // (the object is reset and dropped).
  bool Recycle(T* t) {
    if (!t || t->cacheFlag()) return false;
    if (m_CacheStack && m_MaxCount > 0 && static_cast<int>(m_CacheStack->size()) >= m_MaxCount) {
      t->OnCacheReset();
      return false;
    }
    if (!m_CacheStack) m_CacheStack = std::make_unique<std::stack<T*>>();
    t->cacheFlag(true);
    t->OnCacheReset();
    m_CacheStack->push(t);
    return true;
  }

  int currentCount() const { return m_CacheStack ? static_cast<int>(m_CacheStack->size()) : 0; }
  int maxCreateCount() const { return m_MaxCreateCount; }
  void maxCreateCount(int value) { m_MaxCreateCount = value; }
  int maxCacheCount() const { return m_MaxCount; }
  // A smaller cap drops the surplus at once.
  void maxCacheCount(int value) {
    m_MaxCount = value;
    if (value > 0 && m_CacheStack)
      while (static_cast<int>(m_CacheStack->size()) > value) m_CacheStack->pop();
  }
  int createCount() const { return m_CreateCount; }

 private:
  T* Make() {
    ++m_CreateCount;
    m_Owned.push_back(std::make_unique<T>());
    return m_Owned.back().get();
  }

  int m_MaxCount = 0;
  std::unique_ptr<std::stack<T*>> m_CacheStack;
  int m_CreateCount = 0;
  int m_MaxCreateCount = 0;
  std::vector<std::unique_ptr<T>> m_Owned;
};

}  // namespace DAdodaDuda
