/*
 * Turns comma-separated text into rows of cells in one pass, keeping nothing between calls. A
 * resource is loaded first and its absence is passed on as none, while text that is present, even
 * empty, goes to the character loop and always gives a result.
 */
#include "catalogue/utility_file.h"

#include "engine/resources.h"

namespace Vornik {

std::optional<TextRows> UtilityFile::DecodeByTextAsset(const std::string& path) {
  return Decode(engine::Resources::LoadText(path));
}

std::optional<TextRows> UtilityFile::Decode(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return Decode(std::string_view(*text));
}

TextRows UtilityFile::Decode(std::string_view text) {
  constexpr char CR = '\r';
  constexpr char LF = '\n';
  constexpr char Quote = '"';
  TextRows rows;
  std::vector<std::string> row;
  std::string field;
  bool inQuotes = false;
  bool atFieldStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool hasNext = i + 1 < text.size();
    if (inQuotes) {
      if (c == Quote && hasNext && text[i + 1] == Quote) {
        field += Quote;
        ++i;
      } else if (c == Quote) {
        inQuotes = false;
      } else {
        field += c;
      }
    } else if (c == CR) {
      row.push_back(std::move(field));
      // A moved-from string has no guaranteed content, so it is cleared before the next cell is
      // built in it.
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      if (hasNext && text[i + 1] == LF) ++i;
      atFieldStart = true;
    } else if (c == Quote && atFieldStart) {
      inQuotes = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      atFieldStart = true;
    } else {
      field += c;
      atFieldStart = false;
    }
  }
  // Closes a text without a final row end: "a," gives two cells, the second empty. After a
  // trailing carriage return row is empty, so nothing is added.
  if (!field.empty() || (atFieldStart && !row.empty())) row.push_back(std::move(field));
  if (!row.empty()) rows.push_back(std::move(row));
  return rows;
}

}  // namespace Vornik
