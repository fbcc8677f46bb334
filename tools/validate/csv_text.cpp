/*
 * Splits text into rows and cells in one pass, character by character, while counting lines. A row
 * is stored at its CR, or after the loop when the text ends without one.
 */
#include "tools/validate/csv_text.h"

CsvText CsvText::Decode(std::string_view text) {
  CsvText out;
  CsvRow row;
  std::string field;
  bool inQuotes = false, atFieldStart = true;
  int line = 1;
  row.line = 1;
  bool rowStarted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!rowStarted) row.line = line, rowStarted = true;
    if (inQuotes) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        inQuotes = false;
      } else {
        field += c;
        // A CR LF pair inside quotes counts as one line, at its LF.
        if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))) ++line;
      }
      continue;
    }
    if (c == '\r') {
      row.cells.push_back(field);
      field.clear();
      out.rows.push_back(row);
      row = CsvRow{};
      rowStarted = false;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      atFieldStart = true;
    } else if (c == '"' && atFieldStart) {
      inQuotes = true;
    } else if (c == ',') {
      row.cells.push_back(field);
      field.clear();
      atFieldStart = true;
    } else {
      if (c == '\n') {
        if (out.loneLineFeedLine == 0) out.loneLineFeedLine = line;
        ++line;
      }
      field += c;
      atFieldStart = false;
    }
  }
  // Stores the last cell when no CR closes it: "a," gives two cells, the second empty, while text
  // ending in CR adds nothing.
  if (!field.empty() || (atFieldStart && !row.cells.empty())) row.cells.push_back(field);
  if (!row.cells.empty()) out.rows.push_back(row);
  return out;
}
