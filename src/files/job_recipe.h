// A production job's recipe: a TOML file naming the job's steps in order, each with its
// settings, and the report to write. Read here into steps whose settings are still text; what
// each setting means is checked by the job against the step it belongs to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintra {

// A recipe is a few dozen lines; anything larger is not one.
inline constexpr std::size_t kRecipeMaxBytes = 256 * 1024;

struct RecipeSetting {
  std::string key;
  std::string value;  // a string as written; a number or true/false as text; a list comma-joined
  int line = 0;
};

struct RecipeStep {
  std::string kind;        // "white", "gamma", "quick-lut", "verify" …
  int line = 0;            // where the step begins
  bool keepGoing = false;  // the job goes on when this step fails
  std::vector<RecipeSetting> settings;
};

struct JobRecipe {
  std::string name;
  std::string report;  // the report's file name pattern ({serial}, {date}); empty: none
  int reportLine = 0;
  std::string certificate;  // the certificate's file name pattern; empty: none
  int certificateLine = 0;
  std::vector<RecipeStep> steps;
};

struct RecipeRead {
  std::optional<JobRecipe> recipe;
  int line = 0;         // where the problem is (0: the whole file)
  std::string problem;  // empty when read
};

// Reads a recipe:
//   [job]        name, report, certificate (file name patterns), keep_going (for every step)
//   [[step]]     kind, keep_going, and the kind's settings
RecipeRead ParseJobRecipe(std::string_view text);

// `pattern` with "{serial}" and "{date}" (YYYYMMDD) filled in.
std::string ExpandNamePattern(std::string_view pattern, std::string_view serial,
                              std::string_view date);
// What is wrong with a pattern: a placeholder other than {serial} and {date}, or a name that
// would lead out of its folder through the serial ("/" or ".." in it is refused by the job).
std::optional<std::string> CheckNamePattern(std::string_view pattern);

}  // namespace tintra
