// The last verification in the report.
#include "measurement/verification_report_block.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "graphs/delta_e_bar_chart.h"
#include "graphs/graph_picture.h"

namespace tintra {
namespace {

using namespace report_sheet;

constexpr std::array<std::string_view, 3> kHeadings = {"Item", "Data", "ΔE2000 per patch"};

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::string VerificationSubject(const VerificationOutcome& o) {
  const std::string space(ColorSpaceName(ColorSpaceOf(o.request.standard)));
  return space + (o.request.lut ? " through the LUT " + o.request.lutName : " on the monitor");
}

std::vector<std::pair<std::string, std::string>> VerificationSummaryRows(
    const VerificationOutcome& o) {
  const VerificationSummary& s = o.summary;
  const VerificationLimits& l = o.request.limits;
  return {
      {"Mean ΔE00", number(s.meanDeltaE)},
      {"95 % ΔE00", number(s.p95DeltaE)},
      {"Max ΔE00", number(s.maxDeltaE) + " (" + std::string(o.results[s.worst].patch.name) + ")"},
      {"Grey ΔC'00", number(s.meanGreyBalance)},
      {"Limits", "mean ≤ " + number(l.meanDeltaE) + ", max ≤ " + number(l.maxDeltaE) +
                     ", grey balance ≤ " + number(l.meanGreyBalance)},
      {"Result", s.pass ? "PASS" : "FAIL"},
  };
}

QImage VerificationBarChart(const VerificationOutcome& o) {
  std::vector<DeltaEBar> bars;
  for (const PatchResult& r : o.results) bars.push_back({r.deltaE, PatchGroupName(r.patch.group)});
  const std::string caption =
      "ΔE2000 per patch, " + VerificationSubject(o) + ": " + SummaryText(o.summary);
  return RenderDeltaEBarChart(bars, {o.request.limits.meanDeltaE, o.request.limits.maxDeltaE},
                              caption);
}

void VerificationReportBlock::WriteText(ReportText& text) {
  const auto& outcome = run_.outcome();
  if (!outcome) return;
  text.write("\nVerification\n");
  text.write("\nColorSpace : " + VerificationSubject(*outcome) + "\n");
  text.row("Target luminance", std::to_string(outcome->request.targetLuminance) + " cd/m2");
  for (const PatchResult& r : outcome->results) text.row(r.patch.name, PatchResultText(r));
  for (const auto& [name, value] : VerificationSummaryRows(*outcome)) text.row(name, value);
}

void VerificationReportBlock::WriteSheet(ReportSheet& sheet) {
  const auto& outcome = run_.outcome();
  if (!outcome) return;
  const auto summary = VerificationSummaryRows(*outcome);
  const int dataRows = static_cast<int>(outcome->results.size() + summary.size()) + 1;
  // Title, headings, the rows, the closing line and one row of space.
  const int top = sheet.takeRows(dataRows + 4);
  sheet.writeBlockTitle(top, "Verification " + VerificationSubject(*outcome));
  sheet.writeColumnHeadings(top + 1, kHeadings);
  int row = top + 2;
  const auto writeRow = [&](std::string_view name, std::string_view value) {
    sheet.write(row, kItemColumn, name, SheetStyle::WrappedItemName);
    sheet.write(row, kDataColumn, value, SheetStyle::WrappedItemValue);
    ++row;
  };
  writeRow("Target", std::to_string(outcome->request.targetLuminance) + " cd/m2");
  for (const PatchResult& r : outcome->results) writeRow(r.patch.name, PatchResultText(r));
  for (const auto& [name, value] : summary) writeRow(name, value);
  sheet.merge(top + 2, kFirstPictureColumn, row - 1, kSecondPictureColumn, {},
              SheetStyle::ItemValue);
  sheet.placePicture(top + 2, kFirstPictureColumn, PicturePng(VerificationBarChart(*outcome)));
  sheet.writeBlockEnd(row);
}

}  // namespace tintra
