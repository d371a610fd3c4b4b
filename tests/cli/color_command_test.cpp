// "tintra-cli color": fields, JSON output and the refusal of bad arguments.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/color_command.h"
#include "color/tolerance.h"
#include "support/cli_run.h"

namespace tintra::cli {
namespace {

using test::IsClose;
using test::Tolerance;

// Runs the color command in-process through RunCommand, which hands back its exit status and what
// it wrote to stdout and stderr.
Outcome runColor(const std::vector<std::string_view>& args) {
  return RunCommand(args, RunColorCommand);
}

// "name: value" lines as a map; every line must have that form.
std::map<std::string, std::string> fieldsOf(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // A line without ": " fails the test but is skipped, so the map still holds the other fields.
    // If a name appears twice, the later value replaces the earlier one.
    const std::size_t colon = line.find(": ");
    EXPECT_NE(colon, std::string::npos) << line;
    if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return fields;
}

TEST(ColorCommand, PrintsTheCalculatedFields) {
  struct Expected {
    const char* field;
    double value;
    Tolerance tolerance;
  };
  struct Case {
    const char* name;
    std::vector<std::string_view> args;
    std::vector<Expected> fields;
  };
  // A bound of 1e-9 lets printed values such as 6503, 0 or 0.3127 count as exact, while still
  // allowing for the rounding of std::stod.
  constexpr Tolerance kExact{1e-9, 0.0};
  const Case cases[] = {
      {"xy",
       {"xy", "0.3127", "0.3290", "--lv", "100"},
       {{"x", 0.3127, kExact},
        {"Y", 100, kExact},
        {"uPrime", 0.197830, {5e-6, 0}},
        {"v", 0.312213, {5e-6, 0}},
        {"vPrime", 0.468320, {5e-6, 0}},
        {"robertsonCct", 6503, kExact},
        {"deltaUvPolynomial", 0.0032, {5e-5, 0}},
        {"cct", 6504.24, {0.2, 0}},
        {"deltaUv", 0.0032, {5e-5, 0}},
        {"errorFlags", 0, kExact}}},
      {"xyz off the locus",
       {"xyz", "30", "60", "10"},
       {{"x", 0.3, kExact},
        {"robertsonCct", 6064, kExact},
        {"deltaUvPolynomial", 0.0992, {5e-5, 0}},
        {"cct", 0, kExact},
        {"errorFlags", 32, kExact}}},
      {"xyz negative",
       {"xyz", "-1", "50", "50"},
       {{"X", 0, kExact}, {"robertsonCct", 0, kExact}, {"errorFlags", 40, kExact}}},
      {"cct of the video white",
       {"cct", "6500"},
       {{"T", 6500, kExact}, {"x", 0.3128, kExact}, {"y", 0.3290, kExact}}},
      {"level",
       {"level", "BT.709", "128", "128", "128", "--white", "120"},
       {{"x", 0.31273, {5e-6, 0}}, {"y", 0.32902, {5e-6, 0}}, {"Y", 26.34, {0.005, 0}}}},
      {"level default white",
       {"level", "d-cinema", "128", "128", "128"},
       {{"Y", 19.995, {5e-4, 0}}}},
  };
  // Each case names only the fields it checks. Fields of the output that a case does not list are
  // left unchecked.
  for (const Case& c : cases) {
    // The case name is added to any failure inside the loop, so the failing case can be told
    // apart.
    SCOPED_TRACE(c.name);
    const Outcome run = runColor(c.args);
    // ASSERT returns from the whole test, not just this loop pass, so a failing case also stops
    // all later cases.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto fields = fieldsOf(run.out);
    for (const Expected& e : c.fields) {
      SCOPED_TRACE(e.field);
      // Because ASSERT returns from the test, a missing field also ends the remaining cases. The
      // check comes first so that fields.at() cannot throw.
      ASSERT_TRUE(fields.contains(e.field));
      // The printed text is parsed back into a double and compared within the tolerance of that
      // field.
      EXPECT_TRUE(IsClose(std::stod(fields.at(e.field)), e.value, e.tolerance));
    }
  }
}

// Without --lv, the output must still list every field, and the first four lines are pinned
// exactly.
TEST(ColorCommand, PrintsFixedDecimalsAndTheFullFieldSet) {
  const Outcome run = runColor({"xy", "0.3127", "0.3290"});
  const auto fields = fieldsOf(run.out);
  for (const char* name : {"x", "y", "X", "Y", "Z", "uPrime", "v", "vPrime", "robertsonCct",
                           "deltaUvPolynomial", "cct", "deltaUv", "errorFlags"}) {
    EXPECT_TRUE(fields.contains(name)) << name;
  }
  // rfind(..., 0) == 0 means the output starts with these four lines. They are x and y at six
  // decimals, then X and Y at four decimals, with Y as 1.0000 when no --lv is given.
  EXPECT_EQ(run.out.rfind("x: 0.312700\ny: 0.329000\nX: 0.9505\nY: 1.0000\n", 0), 0u) << run.out;
  EXPECT_EQ(fields.at("uPrime"), "0.197830");
  // Only the length is checked: four integer digits and two decimals, as in 6504.24. The value
  // itself is left to the tolerance test above.
  EXPECT_EQ(fields.at("cct").size(), std::string("6504.24").size());
  EXPECT_EQ(fields.at("errorFlags"), "0");
}

// u' = 4·0.314 / 6.584, v = 6·0.351 / 6.584, v' = 9·0.351 / 6.584.
TEST(ColorCommand, PrintsOneJsonObject) {
  // The denominator of the existing comment is −2·0.314 + 12·0.351 + 3 = 6.584. So u' = 1.256 /
  // 6.584 ≈ 0.190765, which matches the printed 0.190765.
  EXPECT_EQ(runColor({"--json", "cct", "6302"}).out,
            "{\"T\": 6302, \"found\": true, \"x\": 0.314000, \"y\": 0.351000, \"uPrime\": "
            "0.190765, \"v\": 0.319866, \"vPrime\": 0.479800}\n");
  // --json may follow the temperature as well as precede it. A temperature the command reports as
  // not found prints only T and "found".
  EXPECT_EQ(runColor({"cct", "25001", "--json"}).out, "{\"T\": 25001, \"found\": false}\n");
  // Zero levels give a zero chromaticity and a zero Y, printed at the same six and four decimals
  // as the plain output.
  EXPECT_EQ(runColor({"level", "BT.2020", "0", "0", "0", "--json"}).out,
            "{\"x\": 0.000000, \"y\": 0.000000, \"Y\": 0.0000}\n");
}

// Each refusal must print nothing on stdout and exactly one prefixed line on stderr, and must exit
// with status 2.
TEST(ColorCommand, RefusesBadArgumentsWithOneLineAndStatus2) {
  struct Case {
    const char* name;
    std::vector<std::string_view> args;
    const char* message;
  };
  const Case cases[] = {
      {"nothing", {}, "missing calculation"},
      {"unknown calculation", {"lab", "1"}, "unknown calculation 'lab'"},
      {"too few numbers", {"xy", "0.3"}, "expected: color xy X Y [--lv L]"},
      {"too many numbers", {"xyz", "1", "2", "3", "4"}, "expected: color xyz X Y Z"},
      {"not a number", {"xy", "0.3", "abc"}, "y must be a number, got 'abc'"},
      {"not finite", {"xyz", "1", "inf", "1"}, "Y must be a number"},
      {"trailing text", {"xy", "0.3x", "0.3"}, "x must be a number"},
      {"missing option value", {"xy", "0.3", "0.3", "--lv"}, "--lv needs a value"},
      {"bad option value", {"xy", "0.3", "0.3", "--lv", "bright"}, "--lv must be a number"},
      {"unknown option", {"cct", "6500", "--fast"}, "unknown option '--fast'"},
      {"option of another calculation", {"cct", "6500", "--white", "100"}, "takes no --lv"},
      {"fractional temperature", {"cct", "6500.5"}, "T must be a whole number of kelvin"},
      {"native has no target", {"level", "Native", "1", "2", "3"}, "SPACE must be one of"},
      {"unknown space", {"level", "sRGB", "1", "2", "3"}, "got 'sRGB'"},
      {"negative level",
       {"level", "EBU", "-1", "2", "3"},
       "R must be a whole number of at least 0"},
      {"fractional white", {"level", "EBU", "1", "2", "3", "--white", "1.5"}, "--white must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = runColor(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("tintra-cli color: ", 0), 0u) << run.err;
    // Each message is matched as a substring. Only its distinctive part needs to appear after the
    // prefix.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The first newline must be the last character, so the error is one line that ends with a
    // newline.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

// The built program, end to end: dispatch from main, streams and exit status.
TEST(ColorCommand, RunsInTheBuiltProgram) {
  // 2>&1 sends stderr into the pipe too, so any error text would show up in the checked output.
  const std::string command = std::string(TINTRA_CLI_PATH) + " color xy 0.3128 0.3290 --json 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose returns the wait status of the shell, and WEXITSTATUS takes the exit code of the
  // program out of it.
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0);
  // The JSON starts with x at the precision it was given, and it ends with errorFlags.
  EXPECT_EQ(output.rfind("{\"x\": 0.3128", 0), 0u) << output;
  EXPECT_NE(output.find("\"errorFlags\": 0}"), std::string::npos) << output;

  const std::string bad = std::string(TINTRA_CLI_PATH) + " color cct warm 2>/dev/null";
  // 'warm' is not a number, so the built program must also exit with 2. Its stderr is discarded
  // here.
  EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
}

}  // namespace
}  // namespace tintra::cli
