/*
 * Moves documents between memory and disk in the encoding of nrbf::Write and nrbf::Read. Writing
 * passes through argument checks, encoding, a temporary file and a rename; reading hands back a
 * document that the caller owns. Failures along the way are logged and come back as false or null.
 */
#include "resources/serialize_helper.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "resources/log.h"

namespace fs = std::filesystem;
using DAdodaDuda::Log;

bool SerializeHelper::SerializeBinary(const std::string& path, const nrbf::Document* obj) {
  if (path.empty()) {
    Log::W("SerializeBinary Without Valid Path.");
    return false;
  }
  if (!obj) {
    Log::W("SerializeBinary obj is Null.");
    return false;
  }
  // Encoding ends before the disk is touched, so an object that cannot be encoded leaves an
  // existing file as it was.
  nrbf::WriteResult r = nrbf::Write(*obj);
  if (!r.bytes) {
    Log::E("SerializeBinary Failed:" + r.error);
    return false;
  }
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  // The error code is not tested here; a folder that could not be made shows up when the stream
  // fails to open.
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(r.bytes->data()), static_cast<std::streamsize>(r.bytes->size()));
    // Flushing before the test brings out write errors that buffering would still hide. The end of
    // the block then closes the stream before the rename.
    out.flush();
    if (!out) {
      Log::E("SerializeBinary Failed:" + path);
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    // The message is read first because the remove below overwrites ec.
    Log::E("SerializeBinary Failed:" + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

std::unique_ptr<nrbf::Document> SerializeHelper::DeserializeBinary(const std::vector<uint8_t>& stream) {
  nrbf::ReadResult r = nrbf::Read(stream);
  if (!r.doc) {
    Log::W("DeserializeBinary Failed!");
    Log::W(r.error);
    return nullptr;
  }
  return std::make_unique<nrbf::Document>(std::move(*r.doc));
}

std::unique_ptr<nrbf::Document> SerializeHelper::DeserializeBinary(const std::string& path) {
  if (path.empty()) {
    Log::W("DeserializeBinary Without Valid Path.");
    return nullptr;
  }
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    Log::W("DeserializeBinary File Not Exit.");
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read the stream's buffer directly, so a file that failed to open arrives here
  // with the fail bit set but not eof.
  if (!in && !in.eof()) {
    Log::W("DeserializeBinary Failed:cannot read " + path);
    return nullptr;
  }
  nrbf::ReadResult r = nrbf::Read(bytes);
  if (!r.doc) {
    Log::W("DeserializeBinary Failed:" + r.error);
    return nullptr;
  }
  return std::make_unique<nrbf::Document>(std::move(*r.doc));
}
