// The text report as it is built: tab-separated lines, turned into CR LF lines when written.
#pragma once

#include <string>
#include <string_view>

namespace tintra {

class ReportText {
 public:
  // Appends `text` as it is ("\n" ends a line).
  void write(std::string_view text) { text_ += text; }
  // One row of a table: the name, a tab, the value and the line's end.
  void row(std::string_view name, std::string_view value);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace tintra
