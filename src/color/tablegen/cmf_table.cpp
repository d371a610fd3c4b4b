// Reading the CIE 1931 2° colour-matching-function table from its CSV form.
#include "color/tablegen/cmf_table.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "color/colorimetric_data.h"

namespace tintra {
namespace {

constexpr std::string_view kHeader = "wavelength_nm,xbar,ybar,zbar";

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

template <typename Number>
bool parseField(std::string_view text, Number& value) {
  text = trimmed(text);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

// Splits "a,b,c,d" into exactly four fields and parses them; false if the row is malformed.
bool parseRow(std::string_view line, CmfSample& sample) {
  std::string_view fields[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = line.find(',');
    if ((comma == std::string_view::npos) != (i == 3)) return false;
    fields[i] = line.substr(0, comma);
    line = comma == std::string_view::npos ? std::string_view{} : line.substr(comma + 1);
  }
  return parseField(fields[0], sample.wavelengthNm) && parseField(fields[1], sample.xbar) &&
         parseField(fields[2], sample.ybar) && parseField(fields[3], sample.zbar);
}

CmfReadResult failure(int lineNumber, const std::string& what) {
  return {{}, "line " + std::to_string(lineNumber) + ": " + what};
}

}  // namespace

CmfReadResult ReadCmfTable(std::istream& in) {
  CmfReadResult result;
  bool headerSeen = false;
  int lineNumber = 0;
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber;
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    if (!headerSeen) {
      if (text != kHeader)
        return failure(lineNumber, "expected the header \"" + std::string(kHeader) + "\"");
      headerSeen = true;
      continue;
    }
    CmfSample sample;
    if (!parseRow(text, sample)) {
      return failure(lineNumber,
                     "expected four comma-separated numbers, got \"" + std::string(text) + "\"");
    }
    const int expectedNm = result.samples.empty() ? kCmfFirstWavelengthNm
                                                  : result.samples.back().wavelengthNm + kCmfStepNm;
    if (sample.wavelengthNm != expectedNm) {
      return failure(lineNumber, "expected wavelength " + std::to_string(expectedNm) + " nm, got " +
                                     std::to_string(sample.wavelengthNm));
    }
    for (double value : {sample.xbar, sample.ybar, sample.zbar}) {
      if (!std::isfinite(value) || value < 0.0) {
        return failure(lineNumber, "colour-matching values must be finite and not negative");
      }
    }
    result.samples.push_back(sample);
  }
  if (!headerSeen) return failure(lineNumber, "no header line");
  if (result.samples.empty() || result.samples.back().wavelengthNm != kCmfLastWavelengthNm) {
    return failure(lineNumber,
                   "the table must end at " + std::to_string(kCmfLastWavelengthNm) + " nm");
  }
  return result;
}

}  // namespace tintra
