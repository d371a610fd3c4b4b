// The text report as it is built.
#include "files/report_text.h"

namespace tintra {

void ReportText::row(std::string_view name, std::string_view value) {
  text_ += name;
  text_ += '\t';
  text_ += value;
  text_ += '\n';
}

}  // namespace tintra
