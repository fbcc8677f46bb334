#pragma once
// Reader and writer of the binary object-stream format ([MS-NRBF]) in which the asset table's
// configuration files are stored.
//
// The reader turns a stream into a Document: every object record (class, array, string) is kept by
// its object id, and every member or element that is not an inline primitive is a Value of kind Ref
// naming that id (objects written in place get their id too). References are checked once the whole
// stream is read, so a reference may point before or after itself; a graph with cycles is fine
// because nothing is followed while reading. Everything is bounded by the input's size: counts and
// lengths never exceed the bytes left, nulls standing for many elements draw on a budget that grows
// with the input, nesting depth and object count are capped. A malformed stream gives an error that
// names the offset and the record, never a crash.
//
// The writer writes a Document built with the same model: the root object first (after the header
// and the libraries), then the objects it references, breadth first, as top-level records. Class
// layouts repeat as ClassWithId records; strings equal to one written before become references.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  int32_t libraryId = 0;                          // Class
};

struct ClassLayout {
  std::string name;
  std::vector<std::string> memberNames;
  bool hasTypes = false;  // written with member types (records 4 and 5)
  std::vector<MemberType> memberTypes;
  bool system = false;      // records 2 and 4
  int32_t libraryId = 0;    // records 3 and 5
};

struct Value {
  enum class Kind { Null, Bool, Int, UInt, Double, Text, Ref };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::Null;  // the inline type of a primitive value
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  std::string text;  // Char and Decimal values, and strings given inline by MemberPrimitiveTyped
  int32_t ref = 0;

  static Value Null() { return {}; }
  static Value Int(PrimitiveType t, int64_t v) {
    Value x;
    x.kind = Kind::Int;
    x.primitive = t;
    x.i = v;
    return x;
  }
  static Value Bool(bool v) {
    Value x;
    x.kind = Kind::Bool;
    x.primitive = PrimitiveType::Boolean;
    x.i = v ? 1 : 0;
    return x;
  }
  static Value Ref(int32_t id) {
    Value x;
    x.kind = Kind::Ref;
    x.ref = id;
    return x;
  }
};

struct Object {
  enum class Kind { Class, Array, String };
  Kind kind = Kind::String;
  int32_t id = 0;
  std::shared_ptr<const ClassLayout> layout;  // Class
  std::vector<Value> values;                  // Class members in layout order, Array elements
  std::string text;                           // String
  // Array element type (BinaryArray and the single-kind arrays).
  MemberType elementType;
};

struct Document {
  int32_t rootId = 0;
  std::map<int32_t, std::string> libraries;
  std::unordered_map<int32_t, Object> objects;

  const Object* Find(int32_t id) const;
  const Object* Root() const { return Find(rootId); }
  // The object a Ref value names; null for other values or a missing id.
  const Object* Deref(const Value& v) const;
  // The text of a string member: a Ref to a string object, or an inline string. None otherwise
  // (a null member gives none too).
  std::optional<std::string> TextOf(const Value& v) const;
  // The value of a class object's member by name; null when it has no such member.
  static const Value* Member(const Object& obj, std::string_view name);
};

struct ReadResult {
  std::optional<Document> doc;
  std::string error;  // "offset N, <record>: <what>" when doc is empty
};

struct ReadLimits {
  int maxDepth = 64;
  size_t maxObjects = 1 << 20;
};

ReadResult Read(const uint8_t* data, size_t size, const ReadLimits& limits = {});
inline ReadResult Read(const std::vector<uint8_t>& bytes) { return Read(bytes.data(), bytes.size()); }

// Builds the bytes of a document. Returns none (with the reason) when the document cannot be
// written: a missing root, a reference to a missing object, a member value that does not match
// its layout's type.
struct WriteResult {
  std::optional<std::vector<uint8_t>> bytes;
  std::string error;
};
WriteResult Write(const Document& doc);

// Helpers to build documents for the writer.
class Builder {
 public:
  explicit Builder(std::string libraryName);
  // Adds an object and returns its id.
  int32_t AddString(std::string text);
  int32_t AddClass(std::shared_ptr<const ClassLayout> layout, std::vector<Value> values);
  int32_t AddArray(MemberType elementType, std::vector<Value> elements);
  int32_t libraryId() const { return 2; }
  Document Finish(int32_t rootId);

 private:
  Document doc_;
  int32_t next_ = 1;
};

}  // namespace nrbf
