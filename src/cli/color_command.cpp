// "tintra-cli color": a colorimetry calculator on the program's own colour math.
#include "cli/color_command.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/field_output.h"
#include "cli/number_arguments.h"
#include "cli/option_table.h"
#include "color/chromaticity.h"
#include "color/color_space.h"
#include "color/colorimetry.h"
#include "color/delta_uv_polynomial.h"
#include "color/level_target.h"
#include "color/robertson_cct.h"
#include "color/temperature_chromaticity.h"

namespace tintra::cli {
namespace {

// Exit status for every usage error. A calculation that runs returns 0, and this command has no
// other status.
constexpr int kBadArguments = 2;
constexpr double kDefaultLuminance = 1.0;             // cd/m², for "xy" without --lv
constexpr std::int32_t kDefaultWhiteLuminance = 120;  // cd/m², the usual target luminance
// Decimals printed: chromaticities and Δuv to 10⁻⁶, tristimulus values in cd/m² to 10⁻⁴, CCT to
// 0.01 K; fixed, so that columns line up and 0.3290 never shows as 0.329.
constexpr int kChromaticityDecimals = 6;
constexpr int kTristimulusDecimals = 4;
constexpr int kCctDecimals = 2;

// Printed only when --help or -h is the sole argument.
constexpr const char* kUsage =
    "Usage: tintra-cli color <calculation> [--json]\n"
    "\n"
    "Calculations:\n"
    "  xy X Y [--lv L]         chromaticity x, y (luminance L cd/m², default 1)\n"
    "  xyz X Y Z               tristimulus values\n"
    "      print uPrime, v, vPrime, robertsonCct, deltaUvPolynomial, the locus cct and\n"
    "      deltaUv, and errorFlags (8 invalid input, 32 no locus CCT); a CCT of 0 means none\n"
    "  cct T                   target chromaticity of a temperature in kelvin (1000-25000)\n"
    "  level SPACE R G B [--white L]\n"
    "                          target x, y, Y of video levels in BT.709, SMPTE-C, EBU, NTSC,\n"
    "                          D-Cinema or BT.2020, for a white of L cd/m² (default 120)\n"
    "\n"
    "Options:\n"
    "  --json                  print one JSON object instead of \"name: value\" lines\n";

// What went wrong with the arguments, for the one-line message.
struct UsageError {
  std::string message;
};

// positional[0] holds the calculation's name and its operands follow it. That is why expectCount
// adds one and each run function reads operands from index 1.
struct Arguments {
  std::vector<std::string_view> positional;  // after the calculation's name
  bool json = false;
  // --lv and --white are kept as raw text. Only the calculation that accepts an option parses it,
  // and the others reject the option if it is present.
  std::optional<std::string_view> lv;
  std::optional<std::string_view> white;
};

// Registers --json, --lv, --white and a collector for every other word, which never refuses one.
// The first problem the table reports becomes the usage error.
std::optional<UsageError> splitArguments(std::span<const std::string_view> args,
                                         Arguments& parsed) {
  OptionTable table;
  table.flag("--json", parsed.json)
      .value("--lv", AnyText([&](std::string_view value) { parsed.lv = value; }))
      .value("--white", AnyText([&](std::string_view value) { parsed.white = value; }))
      .positional([&](std::string_view arg) {
        parsed.positional.push_back(arg);
        return std::optional<std::string>();
      });
  if (auto problem = table.parse(args)) return UsageError{*problem};
  return std::nullopt;
}

// Counts the name together with its operands. For "xy 0.3127 0.3290", count is 2 and
// positional.size() must be 3; any other size gives the expected form.
std::optional<UsageError> expectCount(const Arguments& a, std::size_t count, const char* form) {
  if (a.positional.size() == count + 1) return std::nullopt;
  return UsageError{std::string("expected: color ") + form};
}

// Accepts only what ParseFiniteNumber accepts. On failure, `value` keeps its previous contents.
std::optional<UsageError> readNumber(std::string_view text, const char* what, double& value) {
  const std::optional<double> number = ParseFiniteNumber(text);
  if (!number)
    return UsageError{std::string(what) + " must be a number, got '" + std::string(text) + "'"};
  value = *number;
  return std::nullopt;
}

// Rejects negative levels and anything that is not a whole number. No upper limit is checked here.
std::optional<UsageError> readLevel(std::string_view text, const char* what, std::int32_t& value) {
  const std::optional<std::int32_t> number = ParseWholeNumber(text);
  if (!number || *number < 0) {
    return UsageError{std::string(what) + " must be a whole number of at least 0, got '" +
                      std::string(text) + "'"};
  }
  value = *number;
  return std::nullopt;
}

// Both CCT methods and both Δuv methods on one record.
void addColorimetry(const ColorMeasurement& m, FieldOutput& fields) {
  // u and v are recomputed from x, y so that Robertson's CCT and the polynomial Δuv can sit beside
  // the record's own cct and deltaUv for comparison.
  const UcsCoordinates ucs = ChromaticityToUcs(m.x, m.y);
  const std::int32_t robertson = RobertsonCct(ucs.u, ucs.v);
  fields.add("x", m.x, kChromaticityDecimals);
  fields.add("y", m.y, kChromaticityDecimals);
  fields.add("X", m.X, kTristimulusDecimals);
  fields.add("Y", m.Y, kTristimulusDecimals);
  fields.add("Z", m.Z, kTristimulusDecimals);
  fields.add("uPrime", m.uPrime, kChromaticityDecimals);
  fields.add("v", ucs.v, kChromaticityDecimals);
  fields.add("vPrime", m.vPrime, kChromaticityDecimals);
  // A Robertson result below 1 is printed as 0, the "no CCT" value the usage text describes.
  fields.add("robertsonCct", std::int64_t{robertson < 1 ? 0 : robertson});
  fields.add("deltaUvPolynomial", DeltaUvPolynomial(ucs.u, ucs.v), kChromaticityDecimals);
  fields.add("cct", m.cct, kCctDecimals);
  fields.add("deltaUv", m.deltaUv, kChromaticityDecimals);
  fields.add("errorFlags", std::int64_t{m.errorFlags});
}

// Only --lv is allowed here, and the luminance defaults to 1 cd/m² when it is absent.
std::optional<UsageError> runXy(const Arguments& a, FieldOutput& fields) {
  if (a.white) return UsageError{"--white applies to 'level' only"};
  if (auto error = expectCount(a, 2, "xy X Y [--lv L]")) return error;
  double x = 0.0;
  double y = 0.0;
  double lv = kDefaultLuminance;
  if (auto error = readNumber(a.positional[1], "x", x)) return error;
  if (auto error = readNumber(a.positional[2], "y", y)) return error;
  if (a.lv) {
    if (auto error = readNumber(*a.lv, "--lv", lv)) return error;
  }
  addColorimetry(ColorimetryFromXyY(x, y, lv), fields);
  return std::nullopt;
}

// Takes tristimulus values directly, so neither luminance option has a meaning here.
std::optional<UsageError> runXyz(const Arguments& a, FieldOutput& fields) {
  if (a.lv || a.white) return UsageError{"'xyz' takes no --lv or --white"};
  if (auto error = expectCount(a, 3, "xyz X Y Z")) return error;
  double xyz[3] = {};
  const char* names[3] = {"X", "Y", "Z"};
  for (std::size_t i = 0; i < 3; ++i) {
    if (auto error = readNumber(a.positional[i + 1], names[i], xyz[i])) return error;
  }
  addColorimetry(ComputeColorimetry(xyz[0], xyz[1], xyz[2]), fields);
  return std::nullopt;
}

std::optional<UsageError> runCct(const Arguments& a, FieldOutput& fields) {
  if (a.lv || a.white) return UsageError{"'cct' takes no --lv or --white"};
  if (auto error = expectCount(a, 1, "cct T")) return error;
  // The temperature's range is not checked here. If TemperatureChromaticity finds no target, the
  // output holds only T and found: false, and the exit status is still 0.
  const std::optional<std::int32_t> kelvin = ParseWholeNumber(a.positional[1]);
  if (!kelvin) {
    return UsageError{"T must be a whole number of kelvin, got '" + std::string(a.positional[1]) +
                      "'"};
  }
  const std::optional<Chromaticity> target = TemperatureChromaticity(*kelvin);
  fields.add("T", std::int64_t{*kelvin});
  fields.add("found", target.has_value());
  if (!target) return std::nullopt;
  const UcsCoordinates ucs = ChromaticityToUcs(*target);
  fields.add("x", target->x, kChromaticityDecimals);
  fields.add("y", target->y, kChromaticityDecimals);
  // u' equals the 1960 u, so ucs.u serves as uPrime.
  fields.add("uPrime", ucs.u, kChromaticityDecimals);
  fields.add("v", ucs.v, kChromaticityDecimals);
  fields.add("vPrime", ucs.vPrime, kChromaticityDecimals);
  return std::nullopt;
}

std::optional<UsageError> runLevel(const Arguments& a, FieldOutput& fields) {
  if (a.lv) return UsageError{"--lv applies to 'xy' only"};
  if (auto error = expectCount(a, 4, "level SPACE R G B [--white L]")) return error;
  // A name must map to a colour space, and that space must map to a standard. A name
  // ColorSpaceFromName knows but StandardOf does not map gets the same message as an unknown name.
  const std::optional<ColorSpaceId> space = ColorSpaceFromName(a.positional[1]);
  const std::optional<ColorStandard> standard = space ? StandardOf(*space) : std::nullopt;
  if (!standard) {
    return UsageError{"SPACE must be one of BT.709, SMPTE-C, EBU, NTSC, D-Cinema, BT.2020, got '" +
                      std::string(a.positional[1]) + "'"};
  }
  std::int32_t rgb[3] = {};
  const char* names[3] = {"R", "G", "B"};
  for (std::size_t i = 0; i < 3; ++i) {
    if (auto error = readLevel(a.positional[i + 2], names[i], rgb[i])) return error;
  }
  // The white luminance defaults to 120 cd/m². When --white is given, it must be a whole number of
  // at least 0, like the levels.
  std::int32_t white = kDefaultWhiteLuminance;
  if (a.white) {
    if (auto error = readLevel(*a.white, "--white", white)) return error;
  }
  const LevelTargetResult target = LevelTarget(*standard, rgb[0], rgb[1], rgb[2], white);
  fields.add("x", target.x, kChromaticityDecimals);
  fields.add("y", target.y, kChromaticityDecimals);
  fields.add("Y", target.Y, kTristimulusDecimals);
  return std::nullopt;
}

// The first word picks the calculation. The option checks in each run function come before the
// operand count, so an option that does not belong is reported before a wrong count.
std::optional<UsageError> runCalculation(const Arguments& a, FieldOutput& fields) {
  if (a.positional.empty()) return UsageError{"missing calculation (try: color --help)"};
  const std::string_view name = a.positional.front();
  if (name == "xy") return runXy(a, fields);
  if (name == "xyz") return runXyz(a, fields);
  if (name == "cct") return runCct(a, fields);
  if (name == "level") return runLevel(a, fields);
  return UsageError{"unknown calculation '" + std::string(name) + "' (try: color --help)"};
}

}  // namespace

// Values are collected in `fields` and written only after the calculation succeeds, so nothing
// reaches `out` on a usage error.
int RunColorCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  Arguments parsed;
  FieldOutput fields;
  std::optional<UsageError> error = splitArguments(args, parsed);
  // The calculation runs only if the arguments split without a problem, so only the first error is
  // reported.
  if (!error) error = runCalculation(parsed, fields);
  if (error) {
    err << "tintra-cli color: " << error->message << '\n';
    return kBadArguments;
  }
  if (parsed.json) {
    fields.writeJson(out);
  } else {
    fields.writeText(out);
  }
  return 0;
}

}  // namespace tintra::cli
