#pragma once
// Writing and reading one object in the binary object-stream format (resources/nrbf.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/nrbf.h"

class SerializeHelper {
 public:
  // Writes the document to the file (a temporary file renamed over the old one, so a reader never
  // sees half a file). An empty path logs "SerializeBinary Without Valid Path.", a missing object
  // "SerializeBinary obj is Null."; both give false.
  static bool SerializeBinary(const std::string& path, const nrbf::Document* obj);
  // One object from the bytes; a failure logs "DeserializeBinary Failed!" and the reason.
  static std::unique_ptr<nrbf::Document> DeserializeBinary(const std::vector<uint8_t>& stream);
  // One object from the file: "DeserializeBinary Without Valid Path.", "DeserializeBinary File
  // Not Exit." or "DeserializeBinary Failed:" + the reason, each giving none.
  static std::unique_ptr<nrbf::Document> DeserializeBinary(const std::string& path);
};
