#pragma once
// The game's comma-separated reader, with line numbers for error messages. Reads exactly as the
// game does: cells split at commas, rows end at CR (optionally followed by LF), a lone LF stays in
// the cell, double quotes quote a cell ("" is one quote inside), a trailing line end adds no row.
#include <string>
#include <string_view>
#include <vector>

struct CsvRow {
  std::vector<std::string> cells;
  int line = 0;  // line of the row's first character, from 1
};

struct CsvText {
  std::vector<CsvRow> rows;
  // Line of the first line feed outside quotes that does not follow a CR (0: none). The game's
  // reader keeps such a line feed inside the cell, so the rows around it run together.
  int loneLineFeedLine = 0;

  static CsvText Decode(std::string_view text);
};
