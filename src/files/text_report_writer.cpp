// Writing the measurement report as a tab-separated text file.
#include "files/text_report_writer.h"

#include "platform/text_file.h"

namespace tintra {

std::string FormatTextReport(const Report& report) {
  ReportText text;
  text.write("\n\tMonitor ID : " + report.header.monitorId + "\n");
  if (!report.header.correction.empty())
    text.write("\tCorrection : " + report.header.correction + "\n");
  for (ReportBlock* block : report.blocks) block->WriteText(text);
  return text.text();
}

bool WriteTextReport(const std::filesystem::path& path, const Report& report) {
  return WriteWholeFile(path, ToCrLf(FormatTextReport(report)));
}

}  // namespace tintra
