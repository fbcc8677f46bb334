#pragma once
// The ad mediation's one-field record, stored as pretty-printed JSON under "AdsData": it tells the
// first launch of an installation from the later ones.
namespace engine {
class JsonMapper;
}

struct AdsRecordData {
  bool NewUse = true;  // true until the first launch has been handled

  void Map(engine::JsonMapper& m);
};
