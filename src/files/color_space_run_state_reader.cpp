#include <charconv>
#include <cmath>

#include "files/color_space_run_state.h"
#include "files/text_lines.h"

namespace tintra {
namespace {

constexpr int kMaxLuminance = 10'000;  // cd/m², beyond any monitor
constexpr double kMaxGamma = 10.0;
constexpr int kMaxCode = 255;
constexpr std::size_t kMaxIdBytes = 64;

template <class Number>
std::optional<Number> wholeNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> intIn(std::string_view text, int lowest, int highest) {
  const auto value = wholeNumber<int>(text);
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

// Eight hex digits, as the writer gives the checksum.
std::optional<std::uint32_t> hexNumber(std::string_view text) {
  std::uint32_t value = 0;
  if (text.size() != 8) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
    } else {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    }
    if (out.size() > kMaxIdBytes) return std::nullopt;
  }
  return out;
}

std::optional<RunStateEntry> entryOf(std::string_view line) {
  const auto parts = SplitAt(line, ' ');
  if (parts.size() != 3) return std::nullopt;
  RunStateEntry entry{};
  for (std::size_t c = 0; c < 3; ++c) {
    const auto code = intIn(parts[c], 0, kMaxCode);
    if (!code) return std::nullopt;
    entry[c] = *code;
  }
  return entry;
}

// Walks the lines in their fixed order.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : lines_(SplitFileLines(bytes)) {}
  std::optional<std::string_view> next() {
    if (at_ == lines_.size()) return std::nullopt;
    return lines_[at_++];
  }
  // The value of the next line when it is "key=value".
  std::optional<std::string_view> field(std::string_view key) {
    const auto line = next();
    if (!line || line->size() <= key.size() || !line->starts_with(key) ||
        (*line)[key.size()] != '=')
      return std::nullopt;
    return line->substr(key.size() + 1);
  }
  std::size_t number() const { return at_; }
  bool atEnd() const { return at_ >= lines_.size(); }

 private:
  std::vector<std::string_view> lines_;
  std::size_t at_ = 0;
};

RunStateRead refused(std::string problem) {
  return {std::nullopt, std::move(problem)};
}

}  // namespace

RunStateRead ReadRunState(std::string_view bytes) {
  if (LooksBinary(bytes)) return refused("It is not a text file.");
  Lines lines(bytes);
  if (lines.next() != kRunStateHeader)
    return refused("It is not the state of a colour-space calibration.");
  ColorSpaceRunState state;
  const auto id = lines.field("Monitor");
  const auto monitorId = id ? unescaped(*id) : std::nullopt;
  if (!monitorId) return refused("It names no monitor.");
  state.monitorId = *monitorId;
  const auto mask = lines.field("Spaces");
  const auto maskValue = mask ? intIn(*mask, 1, (1 << kRunStateStandards) - 1) : std::nullopt;
  if (!maskValue) return refused("It names no colour spaces.");
  state.colorSpaceMask = static_cast<std::uint8_t>(*maskValue);
  const auto luminance = lines.field("Luminance");
  const auto luminanceValue = luminance ? intIn(*luminance, 1, kMaxLuminance) : std::nullopt;
  if (!luminanceValue) return refused("It has no target luminance.");
  state.targetLuminance = *luminanceValue;
  const auto gamma = lines.field("Gamma");
  const auto gammaValue = gamma ? wholeNumber<double>(*gamma) : std::nullopt;
  if (!gammaValue || !(*gammaValue > 0.0 && *gammaValue <= kMaxGamma))
    return refused("It has no target gamma.");
  state.targetGamma = *gammaValue;
  const auto standard = lines.field("Standard");
  const auto standardValue = standard ? intIn(*standard, 0, kRunStateStandards - 1) : std::nullopt;
  if (!standardValue || !(state.colorSpaceMask & (1u << *standardValue)))
    return refused("Its colour space is not one of those it names.");
  state.standard = *standardValue;
  const auto nodes = lines.field("Nodes");
  const auto nodeCount = nodes ? intIn(*nodes, 0, kRunStateNodes - 1) : std::nullopt;
  if (!nodeCount) return refused("It does not say how many nodes are done.");
  state.entries.reserve(static_cast<std::size_t>(*nodeCount));
  for (int node = 0; node < *nodeCount; ++node) {
    const auto line = lines.next();
    if (!line) return refused("It is cut short.");
    const auto entry = entryOf(*line);
    if (!entry)
      return refused("Line " + std::to_string(lines.number()) +
                     ": an entry needs three codes from 0 to 255.");
    state.entries.push_back(*entry);
  }
  if (lines.atEnd()) return refused("It is cut short.");
  const auto checksum = lines.field("Checksum");
  if (!checksum) return refused("It has no checksum.");
  const auto checksumValue = hexNumber(*checksum);
  if (lines.next() != "End") return refused("It is cut short.");
  if (!checksumValue || *checksumValue != RunStateChecksum(state))
    return refused("Its checksum does not match its contents: it was changed after it was saved.");
  return {std::move(state), {}};
}

std::optional<RunStateRead> ReadRunStateAt(const std::filesystem::path& path) {
  return ParseFileAt<RunStateRead>(path, ReadRunState,
                                   refused("It is too large to be a calibration state."));
}

}  // namespace tintra
