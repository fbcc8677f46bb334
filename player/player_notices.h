#pragma once
// Posting of the profile's notices on the two event centres.
#include <memory>
#include <string>

class Hashtable;

class PlayerNotices {
 public:
  // On the static centre.
  static void PostStatic(const std::string& name, std::shared_ptr<Hashtable> data = nullptr);
  // "Key_UpdateCoin" on the static centre, then on the scene centre when there is one.
  static void PostCoinChanged();
};
