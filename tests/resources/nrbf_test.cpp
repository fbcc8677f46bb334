#include "resources/nrbf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "resources/asset_data_package.h"

using DAdodaDuda::ABUnit;
using DAdodaDuda::AssetData;
using Data = DAdodaDuda::AssetDataPackage::SerializeData;

namespace {

// Bytes of a hand-made stream, written field by field as the format's record layouts say.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  // Copies the value as it lies in memory, which matches the stream's little-endian integers on a
  // little-endian host; i32 and i64 do the same.
  Bytes& i16(int16_t v) { return raw(&v, 2); }
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& i64(int64_t v) { return raw(&v, 8); }
  Bytes& raw(const void* p, size_t n) {
    auto* c = static_cast<const uint8_t*>(p);
    b.insert(b.end(), c, c + n);
    return *this;
  }
  Bytes& str(const std::string& s) {
    // The length prefix holds seven bits per byte, low bits first, with the high bit set while
    // more follow: 200 becomes 0xC8 0x01. The loop tests at its end, so an empty string still
    // writes one zero byte.
    uint32_t len = static_cast<uint32_t>(s.size());
    do {
      uint8_t x = len & 0x7F;
      len >>= 7;
      if (len) x |= 0x80;
      u8(x);
    } while (len);
    return raw(s.data(), s.size());
  }
  // Record kind 0, then root id, header id, major version 1 and minor version 0, 17 bytes in all.
  // The root id names an object that is defined later in the stream.
  Bytes& header(int32_t root) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& objString(int32_t id, const std::string& s) { return u8(6).i32(id).str(s); }
  Bytes& ref(int32_t id) { return u8(9).i32(id); }
};

// Covers an empty dependency list, one MD5 text shared by two bundles, build times beyond 32 bits
// and a name with multi-byte UTF-8 characters.
Data Sample() {
  Data d;
  d.m_Key = "ui";
  d.m_BuildTime = 638400000000000000LL;
  d.m_ABUnitArray = {ABUnit("ui/main", {"ui/common", "fonts/cjk"}, "0123456789abcdef0123456789abcdef", 4096, 638400000000000001LL),
                     ABUnit("ui/common", {}, "fedcba9876543210fedcba9876543210", 17, 638400000000000002LL),
                     ABUnit("ui/i18res/en/menu", {"ui/common"}, "0123456789abcdef0123456789abcdef", 1, 5)};
  d.m_AssetDataArray = {AssetData("ui/main", 0, 0), AssetData("Button", 0, 1), AssetData("ui/common", 1, 0),
                        AssetData("\xe4\xb8\xad\xe6\x96\x87 label", 1, 1)};
  return d;
}

void ExpectSame(const Data& a, const Data& b) {
  EXPECT_EQ(a.m_Key, b.m_Key);
  EXPECT_EQ(a.m_BuildTime, b.m_BuildTime);
  // Sizes are asserted first because the loop indexes b by a's length. Bundles are compared
  // through ToString, whose text holds name, MD5, build time, size and dependencies.
  ASSERT_EQ(a.m_ABUnitArray.size(), b.m_ABUnitArray.size());
  for (size_t i = 0; i < a.m_ABUnitArray.size(); ++i) {
    EXPECT_EQ(a.m_ABUnitArray[i].ToString(), b.m_ABUnitArray[i].ToString());
  }
  ASSERT_EQ(a.m_AssetDataArray.size(), b.m_AssetDataArray.size());
  for (size_t i = 0; i < a.m_AssetDataArray.size(); ++i) {
    EXPECT_EQ(a.m_AssetDataArray[i].m_AssetName, b.m_AssetDataArray[i].m_AssetName);
    EXPECT_EQ(a.m_AssetDataArray[i].m_AbIndex, b.m_AssetDataArray[i].m_AbIndex);
    EXPECT_EQ(a.m_AssetDataArray[i].m_AssetType, b.m_AssetDataArray[i].m_AssetType);
  }
}

std::vector<uint8_t> SampleBytes() {
  auto w = nrbf::Write(Sample().ToDocument());
  EXPECT_TRUE(w.bytes) << w.error;
  return *w.bytes;
}

}  // namespace

TEST(NrbfTest, TableRoundTripsThroughTheStream) {
  auto bytes = SampleBytes();
  auto r = nrbf::Read(bytes);
  ASSERT_TRUE(r.doc) << r.error;
  auto back = Data::FromDocument(*r.doc);
  ASSERT_TRUE(back);
  ExpectSame(Sample(), *back);
  // The writer's own layout: header first, MessageEnd last, repeated classes by ClassWithId, the
  // md5 text shared by two bundles written once.
  EXPECT_EQ(bytes.front(), 0);
  EXPECT_EQ(bytes.back(), 11);
  std::string s(bytes.begin(), bytes.end());
  // After the class name comes the member count, 5 for ABUnit, whose low byte ends the search
  // text. That singles out the class definition from places where something else follows the name,
  // and equal first and last positions mean one definition.
  EXPECT_EQ(s.find("DAdodaDuda.ABUnit\x05"), s.rfind("DAdodaDuda.ABUnit\x05"));
  std::string md5 = "0123456789abcdef0123456789abcdef";
  EXPECT_EQ(s.find(md5), s.rfind(md5));
}

TEST(NrbfTest, EmptyTableRoundTrips) {
  Data d;
  auto w = nrbf::Write(d.ToDocument());
  ASSERT_TRUE(w.bytes);
  auto r = nrbf::Read(*w.bytes);
  ASSERT_TRUE(r.doc) << r.error;
  auto back = Data::FromDocument(*r.doc);
  ASSERT_TRUE(back);
  ExpectSame(d, *back);
}

// A stream as another writer lays it out: the library declared first, a class without member types
// for the root, values given as MemberPrimitiveTyped records, arrays as ArraySingleObject and
// ArraySingleString placed after the root, the second element reusing the first one's layout, a
// null run, and a string referenced before it is written.
TEST(NrbfTest, ReadsHandMadeStreamOfTheDocumentedRecords) {
  Bytes s;
  // Root id 1 is the SerializeData object below. Library id 2 is declared before it is used by the
  // last field of each class definition.
  s.header(1).u8(12).i32(2).str("Other.Library");
  // Root: ClassWithMembers (no types): m_Key, m_ABUnitArray, m_AssetDataArray, m_BuildTime.
  s.u8(3).i32(1).str("DAdodaDuda.AssetDataPackage+SerializeData").i32(4).str("m_Key").str("m_ABUnitArray").str("m_AssetDataArray").str("m_BuildTime").i32(2);
  s.ref(30);                        // key: a string written later
  s.ref(10);                        // bundles
  s.ref(20);                        // assets
  s.u8(8).u8(9).i64(777);           // build time as MemberPrimitiveTyped Int64
  // Bundles: ArraySingleObject of one ABUnit with types.
  s.u8(16).i32(10).i32(1);
  s.u8(5).i32(11).str("DAdodaDuda.ABUnit").i32(5).str("abName").str("abDepends").str("md5").str("buildTime").str("fileSize");
  // Type bytes for the five members come first: string, string array, string, primitive,
  // primitive. Details follow for the two primitives alone, 9 for Int64 and 8 for Int32, and then
  // the library id 2.
  s.u8(1).u8(6).u8(1).u8(0).u8(0).u8(9).u8(8).i32(2);
  s.objString(12, "pk/a").ref(13).objString(14, "abc").i64(5).i32(64);
  // Assets: ArraySingleObject of two AssetData, the second a ClassWithId.
  s.u8(16).i32(20).i32(2);
  s.u8(5).i32(21).str("DAdodaDuda.AssetData").i32(3).str("m_AssetName").str("m_AbIndex").str("m_AssetType");
  s.u8(1).u8(0).u8(0).u8(8).u8(7).i32(2);
  s.objString(22, "pk/a").i32(0).i16(0);
  // ClassWithId gives its own id 23 and the id 21 of the object whose layout it borrows, so the
  // values follow with no names or types.
  s.u8(1).i32(23).i32(21).objString(24, "Sprite").i32(0).i16(1);
  // Dependencies: ArraySingleString with a null run and a string shared by reference.
  s.u8(17).i32(13).i32(3).objString(15, "pk/b").u8(13).u8(1).ref(15);
  s.objString(30, "pk");
  s.u8(11);

  auto r = nrbf::Read(s.b);
  ASSERT_TRUE(r.doc) << r.error;
  EXPECT_EQ(r.doc->libraries.at(2), "Other.Library");
  const nrbf::Object* deps = r.doc->Find(13);
  ASSERT_TRUE(deps);
  ASSERT_EQ(deps->values.size(), 3u);
  EXPECT_EQ(deps->values[1].kind, nrbf::Value::Kind::Null);
  // The table reader refuses the null dependency, as it refuses any element that is no string.
  EXPECT_FALSE(Data::FromDocument(*r.doc));

  // Without the null, the same stream is a table.
  Bytes u;
  u.header(1).u8(12).i32(2).str("Other.Library");
  u.u8(3).i32(1).str("DAdodaDuda.AssetDataPackage+SerializeData").i32(4).str("m_Key").str("m_ABUnitArray").str("m_AssetDataArray").str("m_BuildTime").i32(2);
  u.ref(30).ref(10).ref(20).u8(8).u8(9).i64(777);
  u.u8(16).i32(10).i32(1);
  u.u8(5).i32(11).str("DAdodaDuda.ABUnit").i32(5).str("abName").str("abDepends").str("md5").str("buildTime").str("fileSize");
  u.u8(1).u8(6).u8(1).u8(0).u8(0).u8(9).u8(8).i32(2);
  u.objString(12, "pk/a").ref(13).objString(14, "abc").i64(5).i32(64);
  u.u8(16).i32(20).i32(2);
  u.u8(5).i32(21).str("DAdodaDuda.AssetData").i32(3).str("m_AssetName").str("m_AbIndex").str("m_AssetType");
  u.u8(1).u8(0).u8(0).u8(8).u8(7).i32(2);
  u.objString(22, "pk/a").i32(0).i16(0);
  u.u8(1).i32(23).i32(21).objString(24, "Sprite").i32(0).i16(1);
  u.u8(17).i32(13).i32(2).objString(15, "pk/b").ref(15);
  u.objString(30, "pk");
  u.u8(11);
  auto r2 = nrbf::Read(u.b);
  ASSERT_TRUE(r2.doc) << r2.error;
  auto d = Data::FromDocument(*r2.doc);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->m_Key, "pk");
  EXPECT_EQ(d->m_BuildTime, 777);
  ASSERT_EQ(d->m_ABUnitArray.size(), 1u);
  EXPECT_EQ(d->m_ABUnitArray[0].ToString(), "ABName:pk/a<abc>-<5>-<64B> #:pk/b #:pk/b");
  ASSERT_EQ(d->m_AssetDataArray.size(), 2u);
  EXPECT_EQ(d->m_AssetDataArray[1].m_AssetName, "Sprite");
  EXPECT_EQ(d->m_AssetDataArray[1].m_AssetType, 1);
}

TEST(NrbfTest, ReadsBinaryArrayShapesAndPrimitiveArrays) {
  // A rectangular 2x2 Int32 BinaryArray with lower bounds, a primitive array and a jagged array
  // of strings, all held by a system class.
  Bytes s;
  s.header(1);
  s.u8(4).i32(1).str("System.Holder").i32(3).str("grid").str("bytes").str("jag");
  // A system class carries no library id, so the member values start straight after these type
  // bytes.
  s.u8(2).u8(2).u8(2);  // three Object members
  s.ref(2).ref(3).ref(4);
  // Kind 7, id 2, shape 5, rank 2, then lengths 2 and 2 and lower bounds 0 and 0. The element type
  // is primitive Int32, and 2 x 2 gives four bare values, read back as one flat list.
  s.u8(7).i32(2).u8(5).i32(2).i32(2).i32(2).i32(0).i32(0).u8(0).u8(8).i32(1).i32(2).i32(3).i32(4);
  s.u8(15).i32(3).i32(3).u8(2).u8(7).u8(8).u8(9);
  s.u8(7).i32(4).u8(1).i32(1).i32(2).u8(6).u8(10).objString(5, "x");
  s.u8(11);
  auto r = nrbf::Read(s.b);
  ASSERT_TRUE(r.doc) << r.error;
  const nrbf::Object* grid = r.doc->Find(2);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->values.size(), 4u);
  EXPECT_EQ(grid->values[3].i, 4);
  EXPECT_EQ(r.doc->Find(3)->values[2].u, 9u);
  EXPECT_EQ(r.doc->Find(4)->values[0].kind, nrbf::Value::Kind::Null);
  EXPECT_EQ(*r.doc->TextOf(r.doc->Find(4)->values[1]), "x");
}

TEST(NrbfTest, MalformedStreamsGiveAnErrorNamingOffsetAndRecord) {
  auto good = SampleBytes();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* expect;
  };
  auto truncated = good;
  truncated.resize(good.size() / 2);
  auto trailing = good;
  trailing.push_back(0);
  auto noEnd = good;
  noEnd.pop_back();
  // Some numbers behind the cases: FF FF FF FF 0F decodes to 2^32-1, which no signed 32-bit length
  // holds; C3 needs a continuation byte and 28 is none; C0 AF spends two bytes on a slash; the
  // null run asks for 5 slots in an array of 2. Half of the sample can break off in the middle of
  // various records, so the truncated case asks for no more than an offset.
  std::vector<Case> cases = {
      {"empty", {}, "unexpected end"},
      {"no header", Bytes().u8(11).b, "SerializationHeader"},
      {"truncated", truncated, "offset"},
      {"trailing bytes", trailing, "after MessageEnd"},
      {"no MessageEnd", noEnd, "without MessageEnd"},
      {"six-byte length", Bytes().header(1).u8(6).i32(1).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0).u8(11).b, "length prefix"},
      {"length over 2^31", Bytes().header(1).u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x0F).u8(11).b, "out of range"},
      {"length past end", Bytes().header(1).u8(6).i32(1).u8(0x7F).u8('a').b, "unexpected end"},
      {"bad utf-8", Bytes().header(1).u8(6).i32(1).u8(2).u8(0xC3).u8(0x28).u8(11).b, "UTF-8"},
      {"overlong utf-8", Bytes().header(1).u8(6).i32(1).u8(2).u8(0xC0).u8(0xAF).u8(11).b, "UTF-8"},
      {"id twice", Bytes().header(1).objString(1, "a").objString(1, "b").u8(11).b, "defined twice"},
      {"dangling reference", Bytes().header(1).u8(16).i32(1).i32(1).ref(99).u8(11).b, "never appears"},
      {"root missing", Bytes().header(5).objString(1, "a").u8(11).b, "root id"},
      {"unknown library", Bytes().header(1).u8(3).i32(1).str("C").i32(0).i32(7).u8(11).b, "library id 7"},
      {"huge member count", Bytes().header(1).u8(2).i32(1).str("C").i32(0x7FFFFFFF).u8(11).b, "beyond the input"},
      {"huge array", Bytes().header(1).u8(15).i32(1).i32(0x7FFFFFFF).u8(8).u8(11).b, "beyond the input"},
      {"null run past array", Bytes().header(1).u8(16).i32(1).i32(2).u8(13).u8(5).u8(11).b, "past the end"},
      {"method call", Bytes().header(1).u8(21).u8(11).b, "method calls"},
      {"unknown record", Bytes().header(1).u8(99).b, "unknown record kind 99"},
      {"class id reuses nothing", Bytes().header(1).u8(1).i32(1).i32(42).u8(11).b, "metadata id 42"},
      {"primitive type 4", Bytes().header(1).u8(8).u8(4).u8(11).b, "primitive type 4"},
      {"version 2", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).u8(11).b, "version"},
  };
  for (const Case& c : cases) {
    auto r = nrbf::Read(c.bytes);
    EXPECT_FALSE(r.doc) << c.what;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find("offset "), std::string::npos) << c.what << ": " << r.error;
  }
}

TEST(NrbfTest, DeepNestingIsRefusedNotRecursedWithoutBound) {
  Bytes s;
  s.header(1);
  // Arrays nested in place 10,000 deep.
  for (int i = 0; i < 10000; ++i) s.u8(16).i32(i + 1).i32(1);
  // The innermost array still needs its one element, and this null supplies it, so that depth is
  // the sole thing wrong with the stream.
  s.u8(10);
  s.u8(11);
  auto r = nrbf::Read(s.b);
  EXPECT_FALSE(r.doc);
  EXPECT_NE(r.error.find("too deep"), std::string::npos) << r.error;
}

TEST(NrbfTest, NullRunsCannotBlowUpMemory) {
  // Each ObjectNullMultiple of 2^31-1 in a 2^31-1 array would be gigabytes of values.
  Bytes s;
  // The stream is 32 bytes long, yet it asks for 2147483647 values. The run fits the array exactly
  // and nulls take no bytes each, so neither the array bound nor the input length stops it; a
  // limit on nulls has to.
  s.header(1).u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).u8(11);
  auto r = nrbf::Read(s.b);
  EXPECT_FALSE(r.doc);
  EXPECT_NE(r.error.find("too many null"), std::string::npos) << r.error;
}

// Mutations of a valid stream: flipped bytes, cut ends, inserted and removed bytes. None may crash,
// hang or leak (the suite runs under the sanitizers); each either reads or gives an error.
// MAHJONG_FUZZ_INPUTS sets how many inputs each fuzz test tries (100,000 by default).
int FuzzInputs() {
  const char* env = std::getenv("MAHJONG_FUZZ_INPUTS");
  // atoi gives 0 for text that is no number, so such a value, zero and negatives fall back to the
  // default.
  return env && std::atoi(env) > 0 ? std::atoi(env) : 100000;
}

TEST(NrbfTest, FuzzedStreamsNeverCrash) {
  const int kInputs = FuzzInputs();
  auto good = SampleBytes();
  std::mt19937 rng(20261223);
  int accepted = 0, tables = 0;
  for (int i = 0; i < kInputs; ++i) {
    std::vector<uint8_t> b = good;
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 5) {
        case 0: b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
        case 1: b[rng() % b.size()] = static_cast<uint8_t>(rng()); break;
        // Cuts to between 1 byte and the current size, and case 4 erases only from three bytes up,
        // so b is never empty and the moduli by its size are never zero.
        case 2: b.resize(rng() % b.size() + 1); break;
        case 3: b.insert(b.begin() + static_cast<long>(rng() % b.size()), static_cast<uint8_t>(rng())); break;
        case 4: if (b.size() > 2) b.erase(b.begin() + static_cast<long>(rng() % b.size())); break;
      }
      // Interesting values for lengths and counts.
      if (rng() % 8 == 0 && b.size() > 4) {
        int32_t v = (rng() % 2) ? -1 : 0x7FFFFFFF;
        // The start lies at most at size - 5, so the four bytes stay inside; a size of 4 would
        // make the modulus zero, hence the guard.
        std::memcpy(b.data() + rng() % (b.size() - 4), &v, 4);
      }
    }
    auto r = nrbf::Read(b);
    if (r.doc) {
      ++accepted;
      if (Data::FromDocument(*r.doc)) ++tables;
    } else {
      ASSERT_FALSE(r.error.empty());
    }
  }
  std::printf("[ fuzz ] %d inputs, %d read as streams, %d as tables\n", kInputs, accepted, tables);
  EXPECT_LT(accepted, kInputs);
}

namespace {

// Writes records by the format's grammar, with ids drawn from a small range so that references,
// duplicates and reused layouts meet, and now and then a byte flipped afterwards.
struct RecordGenerator {
  std::mt19937& rng;
  Bytes s;
  int32_t nextId = 3;
  std::vector<int32_t> classIds;

  // About one id in eight is drawn from below nextId and may repeat an earlier one or hit 0, 1 or
  // 2; the rest are fresh.
  int32_t Id() { return rng() % 8 == 0 ? static_cast<int32_t>(rng() % nextId) : nextId++; }
  void Value(int depth) {
    // From depth 5 on, picks stop at strings, references and nulls, which bounds the recursion.
    int pick = static_cast<int>(rng() % (depth > 4 ? 3 : 9));
    switch (pick) {
      case 0: s.objString(Id(), rng() % 16 ? "s" + std::to_string(rng() % 5) : std::string("\xC3", 1)); break;
      // With nextId at 5 the target is 0 to 6; 5 and 6 have not been handed out yet, so the
      // reference may point forward or nowhere.
      case 1: s.ref(static_cast<int32_t>(rng() % (nextId + 2))); break;
      case 2: s.u8(10); break;
      case 3:
      case 4: {
        uint8_t kind = pick == 3 ? 17 : 16;
        int n = static_cast<int>(rng() % 4);
        s.u8(kind).i32(Id()).i32(n);
        for (int i = 0; i < n; ++i) {
          if (rng() % 6 == 0) {
            // A run of two takes one turn of the loop, so the array can get more elements than the
            // length it declared.
            s.u8(13).u8(static_cast<uint8_t>(1 + rng() % 2));
          } else {
            Value(depth + 1);
          }
        }
        break;
      }
      case 5: {
        int n = static_cast<int>(rng() % 4);
        s.u8(15).i32(Id()).i32(n).u8(8);
        for (int i = 0; i < n; ++i) s.i32(static_cast<int32_t>(rng()));
        break;
      }
      case 6:
      case 7: {
        int32_t id = Id();
        int m = static_cast<int>(rng() % 3);
        s.u8(5).i32(id).str(rng() % 2 ? "DAdodaDuda.ABUnit" : "DAdodaDuda.AssetDataPackage+SerializeData").i32(m);
        const char* names[] = {"m_Key", "abName", "m_BuildTime"};
        for (int i = 0; i < m; ++i) s.str(names[rng() % 3]);
        std::vector<bool> prim;
        // All type bytes precede the extra bytes of the primitives, so the choice for each member
        // is kept: it is needed again for those bytes and for the values.
        for (int i = 0; i < m; ++i) prim.push_back(rng() % 2);
        for (int i = 0; i < m; ++i) s.u8(prim[i] ? 0 : 1);
        for (int i = 0; i < m; ++i) if (prim[i]) s.u8(9);
        s.i32(2);
        // Stored before the members are generated, so a nested ClassWithId can name the class that
        // is still being written.
        classIds.push_back(id);
        for (int i = 0; i < m; ++i) {
          if (prim[i]) s.i64(static_cast<int64_t>(rng())); else Value(depth + 1);
        }
        break;
      }
      case 8: {
        s.u8(1).i32(Id()).i32(classIds.empty() ? 99 : classIds[rng() % classIds.size()]);
        // The count ignores the borrowed layout, so the members may not fit it and the reader has
        // to cope.
        int m = static_cast<int>(rng() % 3);
        for (int i = 0; i < m; ++i) Value(depth + 1);
        break;
      }
    }
  }
};

}  // namespace

TEST(NrbfTest, GrammarGeneratedStreamsNeverCrash) {
  const int kInputs = FuzzInputs();
  std::mt19937 rng(424242);
  int accepted = 0, rewritten = 0;
  for (int i = 0; i < kInputs; ++i) {
    RecordGenerator g{rng, {}, 3, {}};
    // The root id is 3, 4 or 5 while fresh ids start at 3, so the root may or may not get defined.
    // Library 2 is the one the generated classes refer to.
    g.s.header(static_cast<int32_t>(3 + rng() % 3)).u8(12).i32(2).str("Lib");
    int records = 1 + static_cast<int>(rng() % 5);
    for (int r = 0; r < records; ++r) g.Value(0);
    g.s.u8(11);
    if (rng() % 10 == 0) g.s.b[rng() % g.s.b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
    auto r = nrbf::Read(g.s.b);
    if (r.doc) {
      ++accepted;
      Data::FromDocument(*r.doc);
      // What was read can be written again and reads back.
      auto w = nrbf::Write(*r.doc);
      // Write may refuse such a document without failing the test, but bytes it does return have
      // to be readable.
      if (w.bytes) {
        ++rewritten;
        ASSERT_TRUE(nrbf::Read(*w.bytes).doc) << "a stream written from a read document reads back";
      }
    } else {
      ASSERT_FALSE(r.error.empty());
    }
  }
  std::printf("[ fuzz ] %d generated streams, %d read, %d written again and read back\n", kInputs, accepted, rewritten);
  EXPECT_GT(accepted, 0);
}

TEST(NrbfTest, WriterRefusesDocumentsItCannotWrite) {
  Data d = Sample();
  nrbf::Document doc = d.ToDocument();
  // Points the root's first value at an id that no object of this small document has, which Write
  // must notice instead of putting a dangling reference into the bytes.
  doc.objects[doc.rootId].values[0] = nrbf::Value::Ref(12345);
  auto w = nrbf::Write(doc);
  EXPECT_FALSE(w.bytes);
  EXPECT_NE(w.error.find("missing object"), std::string::npos) << w.error;
  nrbf::Document empty;
  EXPECT_FALSE(nrbf::Write(empty).bytes);
}
