#include "cli/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintra::cli {
namespace {

// What a table of every kind made of the arguments, written out so that a case names it in one
// string.
struct Parsed {
  bool json = false;
  bool help = false;
  std::int64_t count = 0;
  double limit = 0.0;
  std::string name = "-";
  std::string text = "-";
  std::size_t choice = 99;
  std::vector<std::string> tags;
  std::vector<std::string> positional;

  std::string written() const {
    std::string out = "json=" + std::to_string(json) + " help=" + std::to_string(help) +
                      " count=" + std::to_string(count) + " limit=" + std::to_string(limit) +
                      " name=" + name + " text=" + text + " choice=" + std::to_string(choice) +
                      " tags=";
    for (const auto& tag : tags) out += tag + ",";
    out += " positional=";
    for (const auto& arg : positional) out += arg + ",";
    return out;
  }
};

OptionTable everyKind(Parsed& p, OptionWording wording = {}) {
  OptionTable table(wording);
  table.flag("--json", p.json)
      .stop("--help", p.help)
      .value("--count", WholeNumberIn(1, 10, [&p](std::int64_t n) { p.count = n; }))
      .value("--limit", NumberIn({0.0, false}, "{option} needs a number above 0, not '{value}'",
                                 [&p](double x) { p.limit = x; }))
      .value("--name", NonEmptyText([&p](std::string_view name) { p.name = name; }))
      .value("--text", AnyText([&p](std::string_view text) { p.text = text; }))
      .value("--pick", ChoiceOf({"a", "b", "c"}, [&p](std::size_t i) { p.choice = i; }))
      .value("--tag", AnyText([&p](std::string_view tag) { p.tags.emplace_back(tag); }));
  return table;
}

struct Case {
  const char* what;
  std::vector<std::string_view> args;
  const char* problem;  // empty: accepted
  const char* parsed;   // what an accepted parse gives; empty: not checked
};

TEST(OptionTable, ReadsEveryKindAndRefusesTheFirstBadArgument) {
  const Case cases[] = {
      {"nothing",
       {},
       "",
       "json=0 help=0 count=0 limit=0.000000 name=- text=- choice=99 tags= "
       "positional="},
      {"flag",
       {"--json"},
       "",
       "json=1 help=0 count=0 limit=0.000000 name=- text=- choice=99 tags= "
       "positional="},
      {"whole number at both ends",
       {"--count", "1", "--count", "10"},
       "",
       "json=0 help=0 count=10 limit=0.000000 name=- text=- choice=99 tags= positional="},
      {"whole number with a plus", {"--count", "+3"}, "", ""},
      {"whole number below",
       {"--count", "0"},
       "--count needs a whole number from 1 to 10, not '0'",
       ""},
      {"whole number above",
       {"--count", "11"},
       "--count needs a whole number from 1 to 10, not '11'",
       ""},
      {"whole number as decimal",
       {"--count", "2.5"},
       "--count needs a whole number from 1 to 10, not '2.5'",
       ""},
      {"number",
       {"--limit", "0.5"},
       "",
       "json=0 help=0 count=0 limit=0.500000 name=- text=- choice=99 tags= positional="},
      {"number at an excluded end",
       {"--limit", "0"},
       "--limit needs a number above 0, not '0'",
       ""},
      {"number not finite", {"--limit", "inf"}, "--limit needs a number above 0, not 'inf'", ""},
      {"name",
       {"--name", "a b"},
       "",
       "json=0 help=0 count=0 limit=0.000000 name=a b text=- choice=99 tags= positional="},
      {"empty name", {"--name", ""}, "--name needs a name, not an empty one", ""},
      {"empty text",
       {"--text", ""},
       "",
       "json=0 help=0 count=0 limit=0.000000 name=- text= choice=99 tags= positional="},
      {"value that looks like an option",
       {"--text", "--json"},
       "",
       "json=0 help=0 count=0 limit=0.000000 name=- text=--json choice=99 tags= positional="},
      {"choice",
       {"--pick", "c"},
       "",
       "json=0 help=0 count=0 limit=0.000000 name=- text=- choice=2 tags= positional="},
      {"choice in another case", {"--pick", "B"}, "--pick wants a, b or c, not 'B'", ""},
      {"repeated values in order",
       {"--tag", "x", "--json", "--tag", "y"},
       "",
       "json=1 help=0 count=0 limit=0.000000 name=- text=- choice=99 tags=x,y, positional="},
      {"missing value", {"--json", "--count"}, "--count needs a value", ""},
      {"unknown option", {"--jsn"}, "unknown option '--jsn'", ""},
      {"argument without a positional rule", {"file"}, "unknown option 'file'", ""},
      {"first problem wins",
       {"--count", "0", "--bogus"},
       "--count needs a whole number from 1 to 10, not '0'",
       ""},
      {"stop ends the reading",
       {"--json", "--help", "--bogus"},
       "",
       "json=1 help=1 count=0 limit=0.000000 name=- text=- choice=99 tags= positional="},
      {"problem before the stop", {"--bogus", "--help"}, "unknown option '--bogus'", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Parsed parsed;
    const std::optional<std::string> problem = everyKind(parsed).parse(c.args);
    EXPECT_EQ(problem.value_or(""), c.problem);
    if (*c.parsed) {
      EXPECT_EQ(parsed.written(), c.parsed);
    }
  }
}

TEST(OptionTable, TakesPositionalArgumentsAndItsOwnWording) {
  Parsed parsed;
  OptionTable table = everyKind(parsed, {.unknown = "unexpected argument '{option}'",
                                         .missingValue = "option {option} wants a value"});
  table.positional([&parsed](std::string_view arg) -> std::optional<std::string> {
    if (arg == "bad") return std::string("bad positional");
    parsed.positional.emplace_back(arg);
    return std::nullopt;
  });
  EXPECT_EQ(table.parse(std::vector<std::string_view>{"one", "--json", "", "-5"}), std::nullopt);
  EXPECT_EQ(parsed.written(),
            "json=1 help=0 count=0 limit=0.000000 name=- text=- choice=99 tags= "
            "positional=one,,-5,");
  EXPECT_EQ(table.parse(std::vector<std::string_view>{"bad"}), "bad positional");
  EXPECT_EQ(table.parse(std::vector<std::string_view>{"--other"}), "unexpected argument '--other'");
  EXPECT_EQ(table.parse(std::vector<std::string_view>{"--name"}), "option --name wants a value");
}

TEST(OptionTable, PairsOnlyRefusesALastArgumentWithoutValueBeforeLookingItUp) {
  Parsed parsed;
  const OptionTable table = everyKind(parsed, {.pairsOnly = true});
  EXPECT_EQ(table.parse(std::vector<std::string_view>{"--bogus"}), "--bogus needs a value");
  EXPECT_EQ(table.parse(std::vector<std::string_view>{"--bogus", "x"}), "unknown option '--bogus'");
}

TEST(OptionTable, FillsTheWordingFields) {
  EXPECT_EQ(FillWording("{option}: {choices}, not '{value}' {other}", "--x", "v", "a or b"),
            "--x: a or b, not 'v' {other}");
  EXPECT_EQ(FillWording("unclosed {", "--x", "v"), "unclosed {");
}

}  // namespace
}  // namespace tintra::cli
