// A small reader of CGATS text files (the .ti3 reading journal), written from the format's rules
// alone so that it checks the writer rather than mirrors it.
#pragma once

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tintra {

struct CgatsTable {
  std::string identifier;                       // the first line, e.g. "CTI3"
  std::map<std::string, std::string> keywords;  // values without their quotes
  std::vector<std::string> fields;
  std::vector<std::vector<std::string>> rows;
};

// The table, or none with `problem` saying why the text is not a whole CGATS file.
inline std::optional<CgatsTable> ReadCgats(const std::string& text, std::string& problem) {
  std::istringstream lines(text);
  CgatsTable table;
  std::string line;
  enum { Header, Format, Data, Done } part = Header;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    if (table.identifier.empty()) {
      table.identifier = first;
      continue;
    }
    if (part == Header) {
      if (first == "BEGIN_DATA_FORMAT") {
        part = Format;
      } else if (first == "BEGIN_DATA") {
        part = Data;
      } else {
        std::string value;
        std::getline(words >> std::ws, value);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
          value = value.substr(1, value.size() - 2);
        table.keywords[first] = value;
      }
    } else if (part == Format) {
      if (first == "END_DATA_FORMAT") {
        part = Header;
        continue;
      }
      table.fields.push_back(first);
      for (std::string field; words >> field;) table.fields.push_back(field);
    } else if (part == Data) {
      if (first == "END_DATA") {
        part = Done;
        continue;
      }
      std::vector<std::string> row{first};
      for (std::string value; words >> value;) row.push_back(value);
      if (row.size() != table.fields.size()) {
        problem = "a row of " + std::to_string(row.size()) + " values: " + line;
        return std::nullopt;
      }
      table.rows.push_back(row);
    }
  }
  if (table.fields.empty())
    problem = "no data format";
  else if (part != Done)
    problem = "no END_DATA";
  else if (table.keywords.count("NUMBER_OF_FIELDS") &&
           table.keywords["NUMBER_OF_FIELDS"] != std::to_string(table.fields.size()))
    problem = "NUMBER_OF_FIELDS does not match the format";
  if (!problem.empty()) return std::nullopt;
  return table;
}

}  // namespace tintra
