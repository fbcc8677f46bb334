/*
 * Reads and writes zip archives through libzip. ZipReader opens an archive read-only in its
 * constructor; if that fails, zip_ stays null, error_ holds the reason and the queries come back
 * empty or false. ZipWriter gathers entries for a ".part" file, and the archive gets its final
 * name only when Close has written and renamed it. A writer destroyed without Close drops its
 * entries.
 */
#include "resources/zip_reader.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

ZipReader::ZipReader(const std::string& path) {
  int err = 0;
  zip_ = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!zip_) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    error_ = zip_error_strerror(&ze);
    zip_error_fini(&ze);
  }
}

ZipReader::~ZipReader() {
  if (zip_) zip_discard(zip_);
}

std::vector<std::string> ZipReader::EntryNames() const {
  std::vector<std::string> names;
  if (!zip_) return names;
  zip_int64_t n = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    // Entries whose name cannot be read are skipped, so the list can be shorter than n.
    if (name) names.emplace_back(name);
  }
  return names;
}

bool ZipReader::Has(const std::string& entry) const {
  return zip_ && zip_name_locate(zip_, entry.c_str(), 0) >= 0;
}

std::optional<std::vector<uint8_t>> ZipReader::Read(const std::string& entry, uint64_t maxBytes) const {
  if (!zip_) return std::nullopt;
  zip_int64_t index = zip_name_locate(zip_, entry.c_str(), 0);
  if (index < 0) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
  // The declared size is checked before the buffer is allocated, so an entry over the limit costs
  // no memory.
  if (st.size > maxBytes) return std::nullopt;
  zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
  // An empty entry gives an empty vector, which callers can tell from nullopt; data() may be null
  // then, so no read is made.
  zip_int64_t got = bytes.empty() ? 0 : zip_fread(f, bytes.data(), bytes.size());
  zip_fclose(f);
  // A short read counts as a failure, so the caller does not get partial content.
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return std::nullopt;
  return bytes;
}

ZipWriter::ZipWriter(const std::string& path) : path_(path), tmp_(path + ".part") {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::filesystem::remove(tmp_, ec);
  int err = 0;
  zip_ = zip_open(tmp_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!zip_) error_ = "cannot create " + tmp_;
}

ZipWriter::~ZipWriter() {
  if (zip_) {
    zip_discard(zip_);
    std::error_code ec;
    std::filesystem::remove(tmp_, ec);
  }
}

bool ZipWriter::AddBytes(const std::string& entry, const std::vector<uint8_t>& bytes) {
  if (!zip_) return false;
  // libzip reads a buffer source only when the archive is closed, and the 0 passed below means it
  // does not free the memory, so this copy must live until then.
  keep_.push_back(std::make_unique<std::vector<uint8_t>>(bytes));
  zip_source_t* src = zip_source_buffer(zip_, keep_.back()->data(), keep_.back()->size(), 0);
  zip_int64_t index = src ? zip_file_add(zip_, entry.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    // libzip takes over the source only when zip_file_add succeeds; after a failure it must be
    // freed here.
    if (src) zip_source_free(src);
    error_ = std::string("cannot add ") + entry + ": " + zip_strerror(zip_);
    return false;
  }
  // A fixed time stamp: the same contents make the same archive, so an unchanged bundle keeps
  // its checksum from one build to the next.
  zip_file_set_mtime(zip_, static_cast<zip_uint64_t>(index), 315532800, 0);
  return true;
}

bool ZipWriter::AddFile(const std::string& entry, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error_ = "cannot read " + file;
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return AddBytes(entry, bytes);
}

bool ZipWriter::AddFolder(const std::string& entry) {
  if (!zip_) return false;
  return zip_dir_add(zip_, entry.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
}

bool ZipWriter::Close() {
  if (!zip_) return false;
  if (zip_close(zip_) != 0) {
    error_ = std::string("cannot write ") + path_ + ": " + zip_strerror(zip_);
    // A failed zip_close leaves the archive open, so it is discarded, but only after its error
    // text has been taken.
    zip_discard(zip_);
    zip_ = nullptr;
    return false;
  }
  // With zip_ null, later adds and a second Close return false, and the destructor has nothing to
  // discard.
  zip_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(tmp_, path_, ec);
  if (ec) {
    error_ = "cannot rename " + tmp_ + ": " + ec.message();
    return false;
  }
  return true;
}
