#include "cli/point_file.h"

#include <sstream>

#include "cli/number_arguments.h"
#include "graphs/graph_capacity.h"

namespace tintra::cli {
namespace {

struct LineCheck {
  std::size_t fields;
  std::size_t most;
  const char* form;
};

std::optional<std::string> rangeProblem(PointKind kind, double first, double second) {
  if (kind == PointKind::Chart && (first < 0 || first > 1 || second <= 0 || second > 1))
    return "x must lie in 0…1 and y in (0, 1]";
  if (kind == PointKind::Gamma && (first < 0 || first > 255 || second < 0))
    return "level must lie in 0…255 and Y must not be negative";
  return std::nullopt;
}

}  // namespace

PointFileRead ReadPointFile(std::string_view text, PointKind kind) {
  const LineCheck check = kind == PointKind::Chart
                              ? LineCheck{3, std::size_t{kMaxChartPoints}, "expected \"x y Y\""}
                              : LineCheck{2, std::size_t{kMaxGammaPoints}, "expected \"level Y\""};
  PointFileRead read;
  auto refuse = [&read](int number, const std::string& why) {
    read.first.clear();
    read.second.clear();
    read.problem = std::to_string(number) + ": " + why;
    return read;
  };
  for (int number = 1; !text.empty(); ++number) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::istringstream words{std::string(line)};
    std::vector<double> values;
    std::string word;
    bool numbers = true;
    while (words >> word) {
      if (values.empty() && word.front() == '#') break;
      const auto value = ParseFiniteNumber(word);
      numbers = numbers && value.has_value();
      values.push_back(value.value_or(0.0));
    }
    if (values.empty() && numbers) continue;
    if (!numbers || values.size() != check.fields) return refuse(number, check.form);
    if (auto problem = rangeProblem(kind, values[0], values[1])) return refuse(number, *problem);
    if (read.first.size() == check.most)
      return refuse(number, "more than " + std::to_string(check.most) + " points");
    read.first.push_back(values[0]);
    read.second.push_back(values[1]);
  }
  return read;
}

}  // namespace tintra::cli
