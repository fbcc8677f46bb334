#pragma once
// The comma-separated text reader. Cells are separated by commas; a row ends at a carriage return
// optionally followed by a line feed. A lone line feed does not end a row: it becomes part of the
// cell. A cell that starts with a double quote is quoted until the next lone double quote ("" inside
// stands for one quote); text after the closing quote joins the same cell. A trailing row end adds
// no empty row; an empty line inside the text is a row of one empty cell.
//
// Two copies exist by name (Vornik for the catalogue, VeduzevOrovo for the face table); they are
// the same reader.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vornik {

using TextRows = std::vector<std::vector<std::string>>;

class UtilityFile {
 public:
  // The rows of the text resource at path; none when the resource folder has no such text.
  static std::optional<TextRows> DecodeByTextAsset(const std::string& path);
  static TextRows Decode(std::string_view text);
  // None in, none out.
  static std::optional<TextRows> Decode(const std::optional<std::string>& text);
};

}  // namespace Vornik

namespace VeduzevOrovo {
using Vornik::TextRows;
using UtilityFile = Vornik::UtilityFile;
}  // namespace VeduzevOrovo
