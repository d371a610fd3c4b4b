#include "files/job_recipe.h"

// Header-only, and parse errors as values rather than exceptions: the reader runs inside the
// job's command.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include <algorithm>
#include <charconv>

namespace tintra {
namespace {

constexpr std::string_view kJobTable = "job";
constexpr std::string_view kStepArray = "step";

int lineOf(const toml::node& node) {
  return static_cast<int>(node.source().begin.line);
}

RecipeRead refused(int line, std::string problem) {
  return {std::nullopt, line, std::move(problem)};
}

std::string numberText(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// A scalar's text, or none for a table, an array or a date.
std::optional<std::string> scalarText(const toml::node& node) {
  if (const auto* text = node.as_string()) return text->get();
  if (const auto* whole = node.as_integer()) return std::to_string(whole->get());
  if (const auto* number = node.as_floating_point()) return numberText(number->get());
  if (const auto* flag = node.as_boolean()) return std::string(flag->get() ? "true" : "false");
  return std::nullopt;
}

// A scalar, or a list of scalars joined by commas.
std::optional<std::string> settingText(const toml::node& node) {
  const auto* list = node.as_array();
  if (list == nullptr) return scalarText(node);
  std::string joined;
  for (const toml::node& item : *list) {
    const auto text = scalarText(item);
    if (!text) return std::nullopt;
    joined += (joined.empty() ? "" : ",") + *text;
  }
  return joined;
}

std::optional<bool> flagOf(const toml::node& node) {
  if (const auto* flag = node.as_boolean()) return flag->get();
  return std::nullopt;
}

RecipeRead readJob(const toml::table& job, JobRecipe& recipe, bool& keepGoing) {
  for (const auto& [key, node] : job) {
    const std::string name(key.str());
    const int line = lineOf(node);
    if (name == "keep_going") {
      const auto flag = flagOf(node);
      if (!flag) return refused(line, "keep_going is true or false");
      keepGoing = *flag;
      continue;
    }
    std::string* field = name == "name"          ? &recipe.name
                         : name == "report"      ? &recipe.report
                         : name == "certificate" ? &recipe.certificate
                                                 : nullptr;
    if (field == nullptr) return refused(line, "[job] has no setting '" + name + "'");
    const auto* text = node.as_string();
    if (text == nullptr || text->get().empty())
      return refused(line, name + " needs a text in quotes");
    *field = text->get();
    if (name == "name") continue;
    if (auto problem = CheckNamePattern(*field)) return refused(line, name + ": " + *problem);
    (name == "report" ? recipe.reportLine : recipe.certificateLine) = line;
  }
  return {};
}

RecipeRead readStep(const toml::table& table, RecipeStep& step) {
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    const int line = lineOf(node);
    if (name == "kind") {
      const auto* text = node.as_string();
      if (text == nullptr || text->get().empty())
        return refused(line, "a step's kind needs a text in quotes");
      step.kind = text->get();
    } else if (name == "keep_going") {
      const auto flag = flagOf(node);
      if (!flag) return refused(line, "keep_going is true or false");
      step.keepGoing = *flag;
    } else {
      const auto text = settingText(node);
      if (!text) return refused(line, name + " needs a value or a list of values");
      step.settings.push_back({name, *text, line});
    }
  }
  if (step.kind.empty()) return refused(step.line, "a step without a kind");
  // The table keeps its keys sorted; the step keeps the recipe's order.
  std::stable_sort(step.settings.begin(), step.settings.end(),
                   [](const RecipeSetting& a, const RecipeSetting& b) { return a.line < b.line; });
  return {};
}

// The line of the first byte beyond ASCII outside a comment, if any. toml++ 3.3 looks such
// characters up in a table of blanks that is broken for U+00A1 to U+0499 (undefined behaviour)
// wherever it skips blanks or reads a key, strings included; a comment it only passes over.
std::optional<int> lineBeyondAscii(std::string_view text) {
  enum class In { Toml, Comment, Basic, Literal, MultiBasic, MultiLiteral };
  In in = In::Toml;
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto opens = [&](char quote) { return text.substr(i, 3) == std::string(3, quote); };
    if (c == '\n') {
      ++line;
      if (in != In::MultiBasic && in != In::MultiLiteral) in = In::Toml;
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80 && in != In::Comment) return line;
    switch (in) {
      case In::Toml:
        if (c == '#') in = In::Comment;
        if (c == '"') in = opens('"') ? In::MultiBasic : In::Basic;
        if (c == '\'') in = opens('\'') ? In::MultiLiteral : In::Literal;
        if (in == In::MultiBasic || in == In::MultiLiteral) i += 2;
        break;
      case In::Basic:
      case In::MultiBasic:
        if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
          ++i;
        } else if (c == '"' && (in == In::Basic || opens('"'))) {
          i += in == In::Basic ? 0 : 2;
          in = In::Toml;
        }
        break;
      case In::Literal:
      case In::MultiLiteral:
        if (c == '\'' && (in == In::Literal || opens('\''))) {
          i += in == In::Literal ? 0 : 2;
          in = In::Toml;
        }
        break;
      case In::Comment:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

RecipeRead ParseJobRecipe(std::string_view text) {
  if (text.size() > kRecipeMaxBytes) return refused(0, "too large for a recipe");
  if (const auto line = lineBeyondAscii(text))
    return refused(*line, "characters beyond ASCII may stand in comments only");
  toml::parse_result parsed = toml::parse(text);
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    return refused(static_cast<int>(error.source().begin.line), std::string(error.description()));
  }
  const toml::table& root = parsed.table();
  JobRecipe recipe;
  bool keepGoing = false;
  for (const auto& [key, node] : root) {
    const std::string name(key.str());
    if (name == kJobTable) {
      const auto* job = node.as_table();
      if (job == nullptr) return refused(lineOf(node), "job is a table: [job]");
      if (RecipeRead read = readJob(*job, recipe, keepGoing); !read.problem.empty()) return read;
    } else if (name == kStepArray) {
      const auto* steps = node.as_array();
      if (steps == nullptr || !steps->is_array_of_tables())
        return refused(lineOf(node), "the steps are tables: [[step]]");
      for (const toml::node& item : *steps) {
        RecipeStep step;
        step.line = lineOf(item);
        if (RecipeRead read = readStep(*item.as_table(), step); !read.problem.empty()) return read;
        recipe.steps.push_back(std::move(step));
      }
    } else {
      return refused(lineOf(node), "a recipe has [job] and [[step]] tables, not '" + name + "'");
    }
  }
  if (recipe.steps.empty()) return refused(0, "a recipe needs at least one [[step]]");
  // A step that does not say takes the job's keep_going.
  for (RecipeStep& step : recipe.steps) step.keepGoing = step.keepGoing || keepGoing;
  return {std::move(recipe), 0, {}};
}

std::string ExpandNamePattern(std::string_view pattern, std::string_view serial,
                              std::string_view date) {
  std::string name;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern.substr(i, 8) == "{serial}") {
      name += serial;
      i += 8;
    } else if (pattern.substr(i, 6) == "{date}") {
      name += date;
      i += 6;
    } else {
      name += pattern[i++];
    }
  }
  return name;
}

std::optional<std::string> CheckNamePattern(std::string_view pattern) {
  for (std::size_t open = pattern.find('{'); open != std::string_view::npos;
       open = pattern.find('{', open + 1)) {
    const std::string_view rest = pattern.substr(open);
    if (rest.substr(0, 8) != "{serial}" && rest.substr(0, 6) != "{date}") {
      const std::size_t close = rest.find('}');
      return "only {serial} and {date} are filled in, not '" +
             std::string(
                 rest.substr(0, close == std::string_view::npos ? rest.size() : close + 1)) +
             "'";
    }
  }
  return std::nullopt;
}

}  // namespace tintra
