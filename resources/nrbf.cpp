/*
 * Turns a .NET binary serialization stream into a Document of objects keyed by id, and such a
 * Document back into bytes. Read() runs a Reader whose record functions call each other for nested
 * objects, store each finished object and hand back a Ref to it; references are checked at the end
 * because they may point forward. Write() runs a Writer that starts at the root and works through
 * a queue, so objects the root does not lead to are left out. Builder puts a Document together by
 * hand. Format errors are thrown inside and come out as error texts.
 */
#include "resources/nrbf.h"

#include <cstring>
#include <deque>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace nrbf {

// ---------------------------------------------------------------------------------------------
// Document

const Object* Document::Find(int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

// Null covers two cases: v is not a reference, or it refers to an id the document does not hold.
const Object* Document::Deref(const Value& v) const {
  return v.kind == Value::Kind::Ref ? Find(v.ref) : nullptr;
}

// A string may be held inline or as an object of its own, and this hides the difference. Char and
// Decimal values are of kind Text as well, so the primitive type is tested too and they give no
// text here.
std::optional<std::string> Document::TextOf(const Value& v) const {
  if (v.kind == Value::Kind::Text && v.primitive == PrimitiveType::String) return v.text;
  const Object* o = Deref(v);
  if (o && o->kind == Object::Kind::String) return o->text;
  return std::nullopt;
}

// Names and values are parallel lists, so index i means the same member in both. The loop ends
// with the shorter list, which keeps a class with too few values from being read out of range. If
// a name occurs twice, the first one wins. The result points into obj.values.
const Value* Document::Member(const Object& obj, std::string_view name) {
  if (obj.kind != Object::Kind::Class || !obj.layout) return nullptr;
  for (size_t i = 0; i < obj.layout->memberNames.size() && i < obj.values.size(); ++i) {
    if (obj.layout->memberNames[i] == name) return &obj.values[i];
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Reader

namespace {

// The numbers are the bytes that open each record in the stream, so they must not be renumbered.
// The kind alone decides which fields follow, and no length is stored to skip a record by, so an
// unknown kind has to end the read.
enum RecordKind : uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
};

// Takes the raw byte rather than a RecordKind because error texts must also cover bytes that are
// no known kind.
const char* RecordName(uint8_t kind) {
  switch (kind) {
    case kHeader: return "SerializationHeader";
    case kClassWithId: return "ClassWithId";
    case kSystemClassWithMembers: return "SystemClassWithMembers";
    case kClassWithMembers: return "ClassWithMembers";
    case kSystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case kClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case kBinaryObjectString: return "BinaryObjectString";
    case kBinaryArray: return "BinaryArray";
    case kMemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case kMemberReference: return "MemberReference";
    case kObjectNull: return "ObjectNull";
    case kMessageEnd: return "MessageEnd";
    case kBinaryLibrary: return "BinaryLibrary";
    case kObjectNullMultiple256: return "ObjectNullMultiple256";
    case kObjectNullMultiple: return "ObjectNullMultiple";
    case kArraySinglePrimitive: return "ArraySinglePrimitive";
    case kArraySingleObject: return "ArraySingleObject";
    case kArraySingleString: return "ArraySingleString";
    default: return "unknown record";
  }
}

// Thrown from whatever depth the reader has reached and caught in Read(), which turns it into the
// result's error text.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Decodes each character to its code point, because the bit patterns alone do not rule out
// forbidden values. An empty string is valid.
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Each following byte adds six bits. For E2 82 AC the lead gives 2, then 2 * 64 + 2 = 0x82,
    // then 0x82 * 64 + 0x2C = 0x20AC.
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return false;
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Three things pass the bit patterns and still are not UTF-8: a longer form than needed (C0 80
    // decodes to 0), a value past the end of Unicode (F4 90 80 80 gives 0x110000) and a surrogate
    // (ED A0 80 gives 0xD800).
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// Bytes an inline primitive takes at least (Char and Decimal vary); 0 for types that have no
// inline form.
size_t MinPrimitiveSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    // Zero also serves as a signal: ReadElements() tests for it before it divides by the size.
    default:
      return 0;
  }
}

// Walks the input once, front to back, and fills doc_ on the way. Run() moves the document out, so
// one Reader serves one stream. recordStart_ and currentRecord_ follow the record in hand so that
// an error can name its place, also when the failure lies in a field deep inside it.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size, const ReadLimits& limits)
      : p_(data), size_(size), limits_(limits), nullBudget_(size * 8 + 1024) {}

  // Reads the header, then top-level records until MessageEnd, which must be the last byte of the
  // input. The root is only an id here; its object may come anywhere in the stream.
  Document Run() {
    recordStart_ = 0;
    currentRecord_ = kHeader;
    uint8_t first = U8();
    if (first != kHeader) Fail("the stream does not start with a SerializationHeader");
    doc_.rootId = I32();
    I32();  // header id
    int32_t major = I32();
    int32_t minor = I32();
    if (major != 1 || minor != 0) Fail("unsupported version");
    for (;;) {
      if (pos_ >= size_) {
        recordStart_ = pos_;
        Fail("the stream ends without MessageEnd");
      }
      Value v = ReadRecord(0, /*inArray=*/false, nullptr);
      if (ended_) break;
      if (v.kind != Value::Kind::Ref && v.kind != Value::Kind::Null) {
        Fail("a value outside any object");
      }
      // A reference record and an object defined on the spot both come back as Ref.
      // definedInPlace_ tells them apart, and only the second may stand at the top level.
      if (v.kind == Value::Kind::Ref && !definedInPlace_) Fail("a reference outside any object");
    }
    if (pos_ != size_) {
      recordStart_ = pos_;
      Fail("bytes after MessageEnd");
    }
    CheckReferences();
    return std::move(doc_);
  }

  size_t Offset() const { return recordStart_; }
  uint8_t CurrentRecord() const { return currentRecord_; }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw ParseError("offset " + std::to_string(recordStart_) + ", " + RecordName(currentRecord_) + ": " + what);
  }

  size_t Left() const { return size_ - pos_; }
  // Reads call this before they move pos_, so pos_ never passes size_ and the subtraction in
  // Left() cannot wrap. Comparing n with what is left also avoids a sum of pos_ and n that could
  // overflow.
  void Need(size_t n) {
    if (n > Left()) Fail("unexpected end of input");
  }
  uint8_t U8() {
    Need(1);
    return p_[pos_++];
  }
  template <class T>
  T Raw() {
    Need(sizeof(T));
    T v;
    // Values have no alignment in the stream, so they are copied out rather than read through a
    // cast pointer.
    std::memcpy(&v, p_ + pos_, sizeof(T));  // the format and every target are little-endian
    pos_ += sizeof(T);
    return v;
  }
  int32_t I32() { return Raw<int32_t>(); }
  // Counts are signed in the stream. Turning negative ones away here lets callers convert the
  // result to unsigned types without it becoming huge.
  int32_t Count(const char* what) {
    int32_t n = I32();
    if (n < 0) Fail(std::string("negative ") + what);
    return n;
  }

  // The length comes first in groups of seven bits, lowest group first, with the top bit set while
  // more follow: AC 02 is 0x2C + 2 * 128 = 300. It counts bytes, not characters.
  std::string String() {
    uint32_t len = 0;
    int shift = 0;
    for (int i = 0;; ++i) {
      if (i == 5) Fail("length prefix longer than 5 bytes");
      uint8_t b = U8();
      // The first four bytes give 28 bits, so the fifth may add only three more to stay within 31.
      // The same test refuses a continuation bit there.
      if (i == 4 && (b & 0xF8)) Fail("length prefix out of range");
      len |= static_cast<uint32_t>(b & 0x7F) << shift;
      shift += 7;
      if (!(b & 0x80)) break;
    }
    if (len > 0x7FFFFFFFu) Fail("string length out of range");
    // The length is checked against the input before the string is made, so a false length cannot
    // cause a large allocation.
    Need(len);
    std::string s(reinterpret_cast<const char*>(p_ + pos_), len);
    pos_ += len;
    if (!ValidUtf8(s)) Fail("invalid UTF-8 in a string");
    return s;
  }

  PrimitiveType Primitive() {
    uint8_t t = U8();
    // Valid codes are 1 to 18 with a gap at 4; the test makes the cast to the enum below hold.
    if (t < 1 || t > 18 || t == 4) Fail("unknown primitive type " + std::to_string(t));
    return static_cast<PrimitiveType>(t);
  }

  // The kind says which field holds the value: i for booleans and signed numbers, u for unsigned
  // ones, d for floating point, text for the rest. The exact type stays in v.primitive, which
  // Writer needs to write a boxed value with its type. TimeSpan and DateTime are kept as their raw
  // 64 bits, undecoded.
  Value PrimitiveValue(PrimitiveType t) {
    Value v;
    v.primitive = t;
    switch (t) {
      case PrimitiveType::Boolean: {
        uint8_t b = U8();
        if (b > 1) Fail("boolean out of range");
        v.kind = Value::Kind::Bool;
        v.i = b;
        break;
      }
      case PrimitiveType::Byte: v.kind = Value::Kind::UInt; v.u = U8(); break;
      case PrimitiveType::SByte: v.kind = Value::Kind::Int; v.i = static_cast<int8_t>(U8()); break;
      case PrimitiveType::Int16: v.kind = Value::Kind::Int; v.i = Raw<int16_t>(); break;
      case PrimitiveType::UInt16: v.kind = Value::Kind::UInt; v.u = Raw<uint16_t>(); break;
      case PrimitiveType::Int32: v.kind = Value::Kind::Int; v.i = Raw<int32_t>(); break;
      case PrimitiveType::UInt32: v.kind = Value::Kind::UInt; v.u = Raw<uint32_t>(); break;
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        v.kind = Value::Kind::Int;
        v.i = Raw<int64_t>();
        break;
      case PrimitiveType::UInt64: v.kind = Value::Kind::UInt; v.u = Raw<uint64_t>(); break;
      case PrimitiveType::Single: v.kind = Value::Kind::Double; v.d = Raw<float>(); break;
      case PrimitiveType::Double: v.kind = Value::Kind::Double; v.d = Raw<double>(); break;
      // A char has no length prefix; its first byte tells how many more belong to it, so E2 means
      // two. The 9 marks a byte that cannot start a character. ValidUtf8() then checks the whole
      // sequence.
      case PrimitiveType::Char: {
        uint8_t lead = U8();
        size_t n = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 9;
        if (n == 9) Fail("invalid UTF-8 in a char");
        Need(n);
        std::string s(1, static_cast<char>(lead));
        s.append(reinterpret_cast<const char*>(p_ + pos_), n);
        pos_ += n;
        if (!ValidUtf8(s)) Fail("invalid UTF-8 in a char");
        v.kind = Value::Kind::Text;
        v.text = s;
        break;
      }
      // A decimal travels as length-prefixed text and is kept as text, so no digits are lost to a
      // floating-point conversion.
      case PrimitiveType::Decimal:
      case PrimitiveType::String:
        v.kind = Value::Kind::Text;
        v.text = String();
        break;
      case PrimitiveType::Null:
        v.kind = Value::Kind::Null;
        break;
    }
    return v;
  }

  // Reads what follows a binary type code: a primitive code, a class name, or a class name with
  // its library id. The other types carry nothing, so nothing may be consumed for them.
  // Writer::Types() is the counterpart and must keep the same order.
  MemberType TypeExtra(BinaryType bt) {
    MemberType m;
    m.binaryType = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        m.primitive = Primitive();
        // Null and String have codes of their own but no inline value, so they cannot be the type
        // of an inline member or of an array's elements.
        if (m.primitive == PrimitiveType::Null || m.primitive == PrimitiveType::String) {
          Fail("primitive type without an inline form");
        }
        break;
      case BinaryType::SystemClass: m.className = String(); break;
      case BinaryType::Class:
        m.className = String();
        m.libraryId = I32();
        CheckLibrary(m.libraryId);
        break;
      default: break;
    }
    return m;
  }

  BinaryType Binary() {
    uint8_t b = U8();
    if (b > 7) Fail("unknown binary type " + std::to_string(b));
    return static_cast<BinaryType>(b);
  }

  // The library must have been declared earlier in the stream; a later declaration does not count.
  void CheckLibrary(int32_t id) {
    if (!doc_.libraries.count(id)) Fail("library id " + std::to_string(id) + " was not declared");
  }

  // Checks the id but does not claim it: the caller must add the entry. Placeholders of objects
  // still being read are in the map too, so a nested object cannot reuse the id of one that
  // encloses it, and they count towards maxObjects.
  int32_t NewObjectId() {
    int32_t id = I32();
    if (id == 0) Fail("object id 0");
    if (doc_.objects.count(id)) Fail("object id " + std::to_string(id) + " defined twice");
    if (doc_.objects.size() >= limits_.maxObjects) Fail("too many objects");
    return id;
  }

  // One record where a member, an element or a top-level object is expected. Returns the value
  // that stands for it: Ref for objects (also those defined here), Null, or a primitive for
  // MemberPrimitiveTyped. `nullRun` receives the count of a null-multiple record (arrays only).
  Value ReadRecord(int depth, bool inArray, int64_t* nullRun) {
    // Each level of nesting is a level of native recursion, so the limit keeps a deeply nested
    // stream from using up the stack. A depth equal to maxDepth still passes.
    if (depth > limits_.maxDepth) Fail("nesting too deep");
    recordStart_ = pos_;
    uint8_t kind = U8();
    currentRecord_ = kind;
    // A library may precede the record that names it, also inside an object: read on.
    while (kind == kBinaryLibrary) {
      int32_t id = I32();
      if (doc_.libraries.count(id)) Fail("library id " + std::to_string(id) + " declared twice");
      doc_.libraries[id] = String();
      recordStart_ = pos_;
      kind = U8();
      currentRecord_ = kind;
    }
    // Cleared for this record. Branches that define an object set it again as their last step,
    // because nested records pass through here and change it.
    definedInPlace_ = false;
    switch (kind) {
      case kClassWithId:
      case kSystemClassWithMembers:
      case kClassWithMembers:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes:
        return ClassRecord(kind, depth);
      case kBinaryObjectString: {
        int32_t id = NewObjectId();
        Object o;
        o.kind = Object::Kind::String;
        o.id = id;
        o.text = String();
        doc_.objects.emplace(id, std::move(o));
        definedInPlace_ = true;
        return Value::Ref(id);
      }
      case kBinaryArray: return BinaryArrayRecord(depth);
      case kArraySinglePrimitive: return SinglePrimitiveArray();
      case kArraySingleObject:
      case kArraySingleString: return SingleArray(kind, depth);
      // A boxed value: it brings its own type code, since the place it stands in does not fix the
      // type.
      case kMemberPrimitiveTyped: {
        PrimitiveType t = Primitive();
        if (t == PrimitiveType::Null || t == PrimitiveType::String) Fail("primitive type without an inline form");
        return PrimitiveValue(t);
      }
      case kMemberReference: {
        int32_t id = I32();
        if (id == 0) Fail("reference to id 0");
        // The target may come later in the stream, so only the id and this record's offset are
        // noted here.
        pendingRefs_.push_back({id, recordStart_});
        return Value::Ref(id);
      }
      case kObjectNull: return Value::Null();
      case kObjectNullMultiple256:
      case kObjectNullMultiple: {
        // Callers outside arrays pass null for nullRun, so this test has to come before the count
        // is stored through it.
        if (!inArray) Fail("null run outside an array");
        int64_t n = kind == kObjectNullMultiple256 ? U8() : Count("null count");
        *nullRun = n;
        return Value::Null();
      }
      case kMessageEnd:
        // The depth is 0 only for calls from Run(), so an end record met while a member or an
        // element is expected is an error.
        if (depth != 0) Fail("MessageEnd inside an object");
        ended_ = true;
        return Value::Null();
      case kHeader: Fail("a second SerializationHeader");
      case 21:
      case 22: Fail("method calls are not supported");
      default: Fail("unknown record kind " + std::to_string(kind));
    }
  }

  // Reads an object in two parts: its layout, spelled out or taken from an earlier record, then
  // one value for each member name. Objects made from the same layout share it through the
  // pointer, and Writer relies on that sharing to write the layout once.
  Value ClassRecord(uint8_t kind, int depth) {
    int32_t id = NewObjectId();
    std::shared_ptr<const ClassLayout> layout;
    if (kind == kClassWithId) {
      int32_t meta = I32();
      auto it = layouts_.find(meta);
      // Only records that spell out a layout are entered in layouts_, so the id must name one of
      // those and not another ClassWithId object.
      if (it == layouts_.end()) Fail("metadata id " + std::to_string(meta) + " names no earlier class");
      layout = it->second;
    } else {
      auto l = std::make_shared<ClassLayout>();
      l->name = String();
      int32_t count = Count("member count");
      // Every member takes at least one byte for its name's length.
      if (static_cast<size_t>(count) > Left()) Fail("member count beyond the input");
      for (int32_t i = 0; i < count; ++i) l->memberNames.push_back(String());
      l->system = kind == kSystemClassWithMembers || kind == kSystemClassWithMembersAndTypes;
      l->hasTypes = kind == kSystemClassWithMembersAndTypes || kind == kClassWithMembersAndTypes;
      if (l->hasTypes) {
        std::vector<BinaryType> bts;
        // The stream holds the type codes of all members first and their details after them, so
        // two passes are needed.
        for (int32_t i = 0; i < count; ++i) bts.push_back(Binary());
        for (BinaryType bt : bts) l->memberTypes.push_back(TypeExtra(bt));
      }
      if (kind == kClassWithMembers || kind == kClassWithMembersAndTypes) {
        l->libraryId = I32();
        CheckLibrary(l->libraryId);
      }
      layout = l;
      // Entered before the members are read, so that a nested object of the same class can already
      // refer to this layout.
      layouts_[id] = layout;
    }
    Object o;
    o.kind = Object::Kind::Class;
    o.id = id;
    o.layout = layout;
    // Reserve the id now so that nested records cannot take it.
    doc_.objects.emplace(id, Object{});
    size_t members = layout->memberNames.size();
    for (size_t i = 0; i < members; ++i) {
      // A member declared primitive is stored as the bare value with no record byte in front.
      // Reading it as a record would take its first byte for a kind.
      if (layout->hasTypes && layout->memberTypes[i].binaryType == BinaryType::Primitive) {
        o.values.push_back(PrimitiveValue(layout->memberTypes[i].primitive));
      } else {
        Value v = ReadRecord(depth + 1, false, nullptr);
        if (ended_) Fail("MessageEnd inside an object");
        o.values.push_back(std::move(v));
      }
    }
    // The finished object replaces the placeholder. References to it from its own members are
    // plain ids, so cycles need no further care.
    doc_.objects[id] = std::move(o);
    definedInPlace_ = true;
    return Value::Ref(id);
  }

  // Appends exactly length values to o, whose elementType must already be set. Primitives are read
  // inline; other elements are full records, of which one may stand for many nulls.
  void ReadElements(Object& o, int64_t length, int depth) {
    const MemberType& et = o.elementType;
    if (et.binaryType == BinaryType::Primitive) {
      size_t min = MinPrimitiveSize(et.primitive);
      if (min == 0) Fail("array of a primitive without an inline form");
      // Checked before the loop so that a false length fails at once: with 10 bytes left, Int32
      // elements allow 10 / 4 = 2. Dividing avoids the product of length and size, which could
      // overflow.
      if (static_cast<uint64_t>(length) > Left() / min) Fail("array length beyond the input");
      for (int64_t i = 0; i < length; ++i) o.values.push_back(PrimitiveValue(et.primitive));
      return;
    }
    // Every element record takes at least one byte, except null runs, which draw on the budget.
    int64_t filled = 0;
    while (filled < length) {
      int64_t run = 0;
      Value v = ReadRecord(depth + 1, true, &run);
      if (ended_) Fail("MessageEnd inside an array");
      if (run > 0) {
        // The room left is what counts: with 7 of 10 elements filled, a run of 4 is refused.
        if (run > length - filled) Fail("null run past the end of the array");
        if (static_cast<uint64_t>(run) > nullBudget_) Fail("too many null elements");
        nullBudget_ -= static_cast<uint64_t>(run);
        for (int64_t k = 0; k < run; ++k) o.values.push_back(Value::Null());
        filled += run;
      } else if (currentRecord_ == kObjectNullMultiple || currentRecord_ == kObjectNullMultiple256) {
        Fail("empty null run");
      } else {
        o.values.push_back(std::move(v));
        ++filled;
      }
    }
  }

  // Reads the general array form with any number of dimensions. Their lengths are multiplied and
  // the elements go into one flat list, so a 3 by 4 array becomes 12 values; the shape itself is
  // not kept.
  Value BinaryArrayRecord(int depth) {
    int32_t id = NewObjectId();
    uint8_t arrayType = U8();
    if (arrayType > 5) Fail("unknown array type " + std::to_string(arrayType));
    int32_t rank = Count("rank");
    if (rank < 1 || rank > 32) Fail("rank out of range");
    int64_t total = 1;
    for (int32_t r = 0; r < rank; ++r) {
      int32_t len = Count("array length");
      total *= len;
      // Tested after each factor, not once at the end. Both factors are below 2^31, so the product
      // stays below 2^62 and fits in 64 bits.
      if (total > static_cast<int64_t>(0x7FFFFFFF)) Fail("array too large");
    }
    // Array types 3 to 5 carry a lower bound for each dimension. The bounds are read to reach the
    // next field and then dropped.
    if (arrayType >= 3) {
      for (int32_t r = 0; r < rank; ++r) I32();
    }
    Object o;
    o.kind = Object::Kind::Array;
    o.id = id;
    // Primitive elements of a BinaryArray are inline like members.
    o.elementType = TypeExtra(Binary());
    doc_.objects.emplace(id, Object{});
    ReadElements(o, total, depth);
    doc_.objects[id] = std::move(o);
    definedInPlace_ = true;
    return Value::Ref(id);
  }

  // The compact form for one-dimensional primitive arrays, where the length comes before the type.
  // The depth passed on is 0 because inline elements do not go through ReadRecord().
  Value SinglePrimitiveArray() {
    int32_t id = NewObjectId();
    int32_t length = Count("array length");
    Object o;
    o.kind = Object::Kind::Array;
    o.id = id;
    o.elementType.binaryType = BinaryType::Primitive;
    o.elementType.primitive = Primitive();
    if (o.elementType.primitive == PrimitiveType::Null || o.elementType.primitive == PrimitiveType::String) {
      Fail("array of a primitive without an inline form");
    }
    doc_.objects.emplace(id, Object{});
    ReadElements(o, length, 0);
    doc_.objects[id] = std::move(o);
    definedInPlace_ = true;
    return Value::Ref(id);
  }

  // Elements come as records in both kinds, so reading is the same. The kind only decides the
  // element type noted in the object.
  Value SingleArray(uint8_t kind, int depth) {
    int32_t id = NewObjectId();
    int32_t length = Count("array length");
    Object o;
    o.kind = Object::Kind::Array;
    o.id = id;
    o.elementType.binaryType = kind == kArraySingleString ? BinaryType::String : BinaryType::Object;
    doc_.objects.emplace(id, Object{});
    ReadElements(o, length, depth);
    doc_.objects[id] = std::move(o);
    definedInPlace_ = true;
    return Value::Ref(id);
  }

  // Runs after the last record, when forward references have had their chance to be met. The saved
  // offset and kind are put back first, so that the error names the reference and not the end of
  // the stream.
  void CheckReferences() {
    for (auto& [id, offset] : pendingRefs_) {
      if (!doc_.objects.count(id)) {
        recordStart_ = offset;
        currentRecord_ = kMemberReference;
        Fail("reference to id " + std::to_string(id) + " that never appears");
      }
    }
    if (!doc_.objects.count(doc_.rootId)) {
      recordStart_ = 0;
      currentRecord_ = kHeader;
      Fail("root id " + std::to_string(doc_.rootId) + " names no object");
    }
  }

  const uint8_t* p_;
  size_t size_;
  size_t pos_ = 0;
  ReadLimits limits_;
  // Nulls still allowed in runs, for all arrays of the stream together. One 5-byte record can
  // claim over two billion elements, so the allowance follows the input size: 100 bytes give 100 *
  // 8 + 1024 = 1824.
  uint64_t nullBudget_;
  size_t recordStart_ = 0;
  uint8_t currentRecord_ = 0;
  bool ended_ = false;
  bool definedInPlace_ = false;
  Document doc_;
  std::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> layouts_;
  std::vector<std::pair<int32_t, size_t>> pendingRefs_;
};

}  // namespace

ReadResult Read(const uint8_t* data, size_t size, const ReadLimits& limits) {
  ReadResult r;
  // Created outside the try block so that the handler for lack of memory can still ask it for the
  // place. When the read fails, r.doc is not assigned.
  Reader reader(data, size, limits);
  try {
    r.doc = reader.Run();
  } catch (const ParseError& e) {
    r.error = e.what();
  } catch (const std::bad_alloc&) {
    r.error = "offset " + std::to_string(reader.Offset()) + ", " + RecordName(reader.CurrentRecord()) + ": out of memory";
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// Writer

namespace {

struct WriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes each reachable object once. Strings, and classes that are array elements, go in place;
// the rest become references and are queued as top-level records. Nesting therefore ends at an
// array holding a class holding a string, however deep or cyclic the document is. out_ is moved
// out at the end, so a Writer is used once.
class Writer {
 public:
  explicit Writer(const Document& doc) : doc_(doc) {}

  std::vector<uint8_t> Run() {
    const Object* root = doc_.Root();
    if (!root) throw WriteError("the root object is missing");
    U8(kHeader);
    I32(doc_.rootId);
    // The header id, which Reader skips, followed by version 1.0, the only one Reader accepts.
    I32(-1);
    I32(1);
    I32(0);
    queue_.push_back(doc_.rootId);
    queued_.insert(doc_.rootId);
    while (!queue_.empty()) {
      int32_t id = queue_.front();
      queue_.pop_front();
      if (written_.count(id)) continue;
      // Queued ids come from objects that were found, so the lookup succeeds as long as each map
      // key equals the id inside its object.
      WriteObject(*doc_.Find(id));
    }
    U8(kMessageEnd);
    return std::move(out_);
  }

 private:
  void U8(uint8_t v) { out_.push_back(v); }
  template <class T>
  void Raw(T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out_.insert(out_.end(), b, b + sizeof(T));
  }
  void I32(int32_t v) { Raw(v); }
  // Writes the length in groups of seven bits, lowest first, with the top bit set while more
  // follow: 300 becomes AC 02. The loop tests at its end so that an empty string still gets its
  // one zero byte.
  void String(const std::string& s) {
    uint32_t len = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = len & 0x7F;
      len >>= 7;
      if (len) b |= 0x80;
      U8(b);
    } while (len);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  // Must be called before the first byte of the record that uses the library, because a library
  // record cannot stand among another record's fields. Later calls for the same id write nothing.
  void Library(int32_t id) {
    if (libsWritten_.count(id)) return;
    auto it = doc_.libraries.find(id);
    if (it == doc_.libraries.end()) throw WriteError("library " + std::to_string(id) + " is not declared");
    U8(kBinaryLibrary);
    I32(id);
    String(it->second);
    libsWritten_.insert(id);
  }

  // The type decides the width and the value must have the kind that Reader gives for that type.
  // Only the kind is checked; keeping the number within the type's range is up to the caller.
  void Primitive(PrimitiveType t, const Value& v) {
    auto expect = [&](Value::Kind k) {
      if (v.kind != k) throw WriteError("a primitive value of the wrong kind");
    };
    switch (t) {
      case PrimitiveType::Boolean: expect(Value::Kind::Bool); U8(v.i ? 1 : 0); break;
      case PrimitiveType::Byte: expect(Value::Kind::UInt); U8(static_cast<uint8_t>(v.u)); break;
      case PrimitiveType::SByte: expect(Value::Kind::Int); Raw(static_cast<int8_t>(v.i)); break;
      case PrimitiveType::Int16: expect(Value::Kind::Int); Raw(static_cast<int16_t>(v.i)); break;
      case PrimitiveType::UInt16: expect(Value::Kind::UInt); Raw(static_cast<uint16_t>(v.u)); break;
      case PrimitiveType::Int32: expect(Value::Kind::Int); Raw(static_cast<int32_t>(v.i)); break;
      case PrimitiveType::UInt32: expect(Value::Kind::UInt); Raw(static_cast<uint32_t>(v.u)); break;
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: expect(Value::Kind::Int); Raw(static_cast<int64_t>(v.i)); break;
      case PrimitiveType::UInt64: expect(Value::Kind::UInt); Raw(static_cast<uint64_t>(v.u)); break;
      case PrimitiveType::Single: expect(Value::Kind::Double); Raw(static_cast<float>(v.d)); break;
      case PrimitiveType::Double: expect(Value::Kind::Double); Raw(v.d); break;
      case PrimitiveType::Char:
        expect(Value::Kind::Text);
        out_.insert(out_.end(), v.text.begin(), v.text.end());
        break;
      case PrimitiveType::Decimal:
      case PrimitiveType::String: expect(Value::Kind::Text); String(v.text); break;
      default: throw WriteError("a primitive type without an inline form");
    }
  }

  void Types(const MemberType& m) {
    switch (m.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(m.primitive)); break;
      case BinaryType::SystemClass: String(m.className); break;
      case BinaryType::Class:
        String(m.className);
        I32(m.libraryId);
        break;
      default: break;
    }
  }

  // A non-primitive member or element: a string is written in place the first time (later equal
  // strings become references), other objects are queued as top-level records.
  void Member(const Value& v) {
    if (v.kind == Value::Kind::Null) {
      U8(kObjectNull);
      return;
    }
    if (v.kind != Value::Kind::Ref) {
      if (v.primitive == PrimitiveType::Null) throw WriteError("a value without a type");
      U8(kMemberPrimitiveTyped);
      U8(static_cast<uint8_t>(v.primitive));
      Primitive(v.primitive, v);
      return;
    }
    const Object* o = doc_.Find(v.ref);
    if (!o) throw WriteError("reference to a missing object " + std::to_string(v.ref));
    if (o->kind == Object::Kind::String && !written_.count(o->id)) {
      // Strings are matched by text, not by id. If ids 5 and 9 both hold "a" and 5 was written
      // first, 9 becomes a reference to 5 and gets no record of its own.
      auto same = stringIds_.find(o->text);
      if (same != stringIds_.end()) {
        U8(kMemberReference);
        I32(same->second);
        return;
      }
      WriteObject(*o);
      return;
    }
    if (o->kind == Object::Kind::Class && !written_.count(o->id) && !queued_.count(o->id) && inArray_) {
      // Class elements of an array are written in place.
      WriteObject(*o);
      return;
    }
    // The reference goes out first and the object follows later as its own record. queued_ keeps
    // an object from being lined up twice when several places refer to it.
    U8(kMemberReference);
    I32(o->id);
    if (!written_.count(o->id) && !queued_.count(o->id)) {
      queue_.push_back(o->id);
      queued_.insert(o->id);
    }
  }

  void WriteObject(const Object& o) {
    // Marked before the content is written, so that an object that refers to itself gets a
    // reference instead of being written again.
    written_.insert(o.id);
    switch (o.kind) {
      case Object::Kind::String:
        U8(kBinaryObjectString);
        I32(o.id);
        String(o.text);
        stringIds_.emplace(o.text, o.id);
        break;
      case Object::Kind::Class: WriteClass(o); break;
      case Object::Kind::Array: WriteArray(o); break;
    }
  }

  void WriteClass(const Object& o) {
    if (!o.layout) throw WriteError("a class without a layout");
    const ClassLayout& l = *o.layout;
    // Checked before anything is written, because values, names and types are walked with one
    // shared index below.
    if (o.values.size() != l.memberNames.size()) throw WriteError("member count does not match the layout of " + l.name);
    if (l.hasTypes && l.memberTypes.size() != l.memberNames.size()) throw WriteError("member types do not match " + l.name);
    // Layouts are told apart by address, not by content. Objects that share one pointer get the
    // short record with the id of the first; an equal layout in a second allocation is spelled out
    // again.
    auto seen = layoutIds_.find(o.layout.get());
    if (seen != layoutIds_.end()) {
      U8(kClassWithId);
      I32(o.id);
      I32(seen->second);
    } else {
      // The class's own library and those named by its member types have to be declared ahead of
      // the record, as Reader checks them while it reads the fields.
      if (!l.system) Library(l.libraryId);
      for (const MemberType& m : l.memberTypes) {
        if (m.binaryType == BinaryType::Class) Library(m.libraryId);
      }
      uint8_t kind = l.system ? (l.hasTypes ? kSystemClassWithMembersAndTypes : kSystemClassWithMembers)
                              : (l.hasTypes ? kClassWithMembersAndTypes : kClassWithMembers);
      U8(kind);
      I32(o.id);
      String(l.name);
      I32(static_cast<int32_t>(l.memberNames.size()));
      for (const auto& n : l.memberNames) String(n);
      if (l.hasTypes) {
        // All codes first, then all details, to match the two passes of the reader.
        for (const MemberType& m : l.memberTypes) U8(static_cast<uint8_t>(m.binaryType));
        for (const MemberType& m : l.memberTypes) Types(m);
      }
      if (!l.system) I32(l.libraryId);
      layoutIds_[o.layout.get()] = o.id;
    }
    // Members are not array elements, even if this class stands in an array. Without the reset, a
    // chain of classes would be written nested and recurse as deep as the chain.
    bool wasInArray = inArray_;
    inArray_ = false;
    for (size_t i = 0; i < o.values.size(); ++i) {
      if (l.hasTypes && l.memberTypes[i].binaryType == BinaryType::Primitive) {
        Primitive(l.memberTypes[i].primitive, o.values[i]);
      } else {
        Member(o.values[i]);
      }
    }
    inArray_ = wasInArray;
  }

  // Writes the general array form with a single dimension, whichever form the array was read from.
  // Class elements met by Member() go in place because inArray_ is set; the old value is put back
  // afterwards.
  void WriteArray(const Object& o) {
    const MemberType& et = o.elementType;
    if (et.binaryType == BinaryType::Class) Library(et.libraryId);
    U8(kBinaryArray);
    I32(o.id);
    U8(0);  // single
    I32(1);
    I32(static_cast<int32_t>(o.values.size()));
    U8(static_cast<uint8_t>(et.binaryType));
    Types(et);
    bool wasInArray = inArray_;
    inArray_ = true;
    size_t i = 0;
    while (i < o.values.size()) {
      if (et.binaryType == BinaryType::Primitive) {
        Primitive(et.primitive, o.values[i++]);
        continue;
      }
      // Nulls in a row are joined into the shortest record: one takes 1 byte, 2 to 255 take 2
      // bytes because the count fits in one, and more take 5. So 300 nulls become kind 14 and a
      // 32-bit 300.
      if (o.values[i].kind == Value::Kind::Null) {
        size_t run = 0;
        while (i < o.values.size() && o.values[i].kind == Value::Kind::Null) ++run, ++i;
        if (run == 1) {
          U8(kObjectNull);
        } else if (run < 256) {
          U8(kObjectNullMultiple256);
          U8(static_cast<uint8_t>(run));
        } else {
          U8(kObjectNullMultiple);
          I32(static_cast<int32_t>(run));
        }
        continue;
      }
      Member(o.values[i++]);
    }
    inArray_ = wasInArray;
  }

  const Document& doc_;
  std::vector<uint8_t> out_;
  std::deque<int32_t> queue_;
  std::set<int32_t> queued_;
  std::set<int32_t> written_;
  std::set<int32_t> libsWritten_;
  std::map<const ClassLayout*, int32_t> layoutIds_;
  std::map<std::string, int32_t> stringIds_;
  bool inArray_ = false;
};

}  // namespace

WriteResult Write(const Document& doc) {
  WriteResult r;
  try {
    // The bytes are assigned only if the whole document could be written, so an error does not
    // come with half a stream.
    r.bytes = Writer(doc).Run();
  } catch (const WriteError& e) {
    r.error = e.what();
  }
  return r;
}

// The one library is declared up front under libraryId(); layouts of non-system classes refer to
// it by that id.
Builder::Builder(std::string libraryName) { doc_.libraries[libraryId()] = std::move(libraryName); }

// Ids are handed out in rising order and step over the library's id, so one number does not stand
// for both. The returned id is what a Ref value in another object has to carry.
int32_t Builder::AddString(std::string text) {
  if (next_ == libraryId()) ++next_;
  Object o;
  o.kind = Object::Kind::String;
  o.id = next_++;
  o.text = std::move(text);
  int32_t id = o.id;
  doc_.objects.emplace(id, std::move(o));
  return id;
}

// Pass the same layout pointer for objects of one class, so that the writer spells the layout out
// once. The values must match its member names in number and order; the number is checked only in
// Write().
int32_t Builder::AddClass(std::shared_ptr<const ClassLayout> layout, std::vector<Value> values) {
  if (next_ == libraryId()) ++next_;
  Object o;
  o.kind = Object::Kind::Class;
  o.id = next_++;
  o.layout = std::move(layout);
  o.values = std::move(values);
  int32_t id = o.id;
  doc_.objects.emplace(id, std::move(o));
  return id;
}

// The elements may refer to ids that are added later, since nothing is looked up before the
// document is written.
int32_t Builder::AddArray(MemberType elementType, std::vector<Value> elements) {
  if (next_ == libraryId()) ++next_;
  Object o;
  o.kind = Object::Kind::Array;
  o.id = next_++;
  o.elementType = std::move(elementType);
  o.values = std::move(elements);
  int32_t id = o.id;
  doc_.objects.emplace(id, std::move(o));
  return id;
}

// Moves the document out, library included, so it must be the last call on a Builder. The root id
// is taken as given; Write() reports it if no object has it.
Document Builder::Finish(int32_t rootId) {
  doc_.rootId = rootId;
  return std::move(doc_);
}

}  // namespace nrbf
