/*
 * Tests ParseJobRecipe against one full recipe and a table of refused ones, and tests
 * ExpandNamePattern on its own. An accepted recipe keeps the [job] texts, the report pattern's
 * line, and each [[step]] with its kind, its keep_going flag and its other settings as text with
 * 1-based file lines. A refused one gives no recipe, the line of the fault (0 when no single line
 * is at fault) and a fixed reason.
 */
#include "files/job_recipe.h"

#include <gtest/gtest.h>

namespace tintra {
namespace {

constexpr std::string_view kRecipe = R"(# The line's final calibration
[job]
name = "OX3-24 final"
report = "reports/{serial}_{date}.xlsx"
certificate = "{serial}.pdf"

[[step]]
kind = "white"
rows = ["6500K"]
luminance = 120

[[step]]
kind = "verify"
space = "BT.709"
fail_mean = 1.0
warn_max = 2
keep_going = true
)";

TEST(JobRecipeTest, StepsComeInOrderWithTheirSettingsAsTextAndTheirLines) {
  const RecipeRead read = ParseJobRecipe(kRecipe);
  ASSERT_TRUE(read.recipe) << read.line << ": " << read.problem;
  const JobRecipe& recipe = *read.recipe;
  EXPECT_EQ(recipe.name, "OX3-24 final");
  EXPECT_EQ(recipe.report, "reports/{serial}_{date}.xlsx");
  EXPECT_EQ(recipe.reportLine, 4);
  EXPECT_EQ(recipe.certificate, "{serial}.pdf");
  ASSERT_EQ(recipe.steps.size(), 2u);
  const RecipeStep& white = recipe.steps[0];
  EXPECT_EQ(white.kind, "white");
  EXPECT_EQ(white.line, 7);
  EXPECT_FALSE(white.keepGoing);
  // kind and keep_going become fields of the step, so only rows and luminance remain as settings,
  // and the one-element list reads as its single value.
  ASSERT_EQ(white.settings.size(), 2u);
  EXPECT_EQ(white.settings[0].key, "rows");
  EXPECT_EQ(white.settings[0].value, "6500K");
  EXPECT_EQ(white.settings[1].value, "120");
  EXPECT_EQ(white.settings[1].line, 10);
  const RecipeStep& verify = recipe.steps[1];
  EXPECT_TRUE(verify.keepGoing);
  ASSERT_EQ(verify.settings.size(), 3u);
  // Numbers come back as their shortest text, so fail_mean = 1.0 reads as "1".
  EXPECT_EQ(verify.settings[1].value, "1");
  EXPECT_EQ(verify.settings[2].value, "2");
}

struct BadRecipe {
  const char* name;
  const char* text;
  int line;
  const char* problem;
};

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, IsRefusedWithItsLineAndReason) {
  const BadRecipe& c = GetParam();
  const RecipeRead read = ParseJobRecipe(c.text);
  EXPECT_FALSE(read.recipe);
  EXPECT_EQ(read.line, c.line);
  EXPECT_EQ(read.problem, c.problem);
}

// Each case is named after its name field, so a failing run shows which recipe was handled
// wrongly.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BadRecipeTest,
    ::testing::Values(
        BadRecipe{"NoSteps", "[job]\nname = \"x\"\n", 0, "a recipe needs at least one [[step]]"},
        BadRecipe{"Empty", "", 0, "a recipe needs at least one [[step]]"},
        BadRecipe{"NotToml", "[[step]]\nkind = white\n", 2,
                  "Error while parsing value: could not determine value type"},
        BadRecipe{"BeyondAsciiOutsideAComment",
                  "# Grün is fine here\n[[step]]\nkind = \"white\"\nrows = [\"ţ\"]\n", 4,
                  "characters beyond ASCII may stand in comments only"},
        BadRecipe{"StepWithoutKind", "[[step]]\nrows = 1\n", 1, "a step without a kind"},
        BadRecipe{"KindNotText", "[[step]]\nkind = 3\n", 2, "a step's kind needs a text in quotes"},
        BadRecipe{"UnknownTable", "[jobs]\n[[step]]\nkind = \"x\"\n", 1,
                  "a recipe has [job] and [[step]] tables, not 'jobs'"},
        BadRecipe{"StepNotArray", "[step]\nkind = \"x\"\n", 1, "the steps are tables: [[step]]"},
        BadRecipe{"UnknownJobSetting", "[job]\nreprot = \"a.xlsx\"\n[[step]]\nkind = \"x\"\n", 2,
                  "[job] has no setting 'reprot'"},
        BadRecipe{"UnknownPlaceholder", "[job]\nreport = \"{unit}.xlsx\"\n", 2,
                  "report: only {serial} and {date} are filled in, not '{unit}'"},
        BadRecipe{"NestedSetting", "[[step]]\nkind = \"x\"\nlimits = { mean = 1 }\n", 3,
                  "limits needs a value or a list of values"},
        BadRecipe{"KeepGoingNotAFlag", "[[step]]\nkind = \"x\"\nkeep_going = \"yes\"\n", 3,
                  "keep_going is true or false"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(JobRecipeTest, NamePatternsTakeTheSerialAndTheDate) {
  // Every occurrence is filled in, so {serial} written twice gives SN1 twice.
  EXPECT_EQ(ExpandNamePattern("r/{serial}_{date}-{serial}.pdf", "SN1", "20261218"),
            "r/SN1_20261218-SN1.pdf");
  // A misspelt placeholder is left as written rather than refused; unknown placeholders are turned
  // away by ParseJobRecipe instead.
  EXPECT_EQ(ExpandNamePattern("{seria}.txt", "SN1", "20261218"), "{seria}.txt");
}

}  // namespace
}  // namespace tintra
