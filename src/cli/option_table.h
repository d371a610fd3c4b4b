// The one parser of command-line options: a command declares its options in a table, and the
// table turns the arguments into the command's options or the message for the first bad one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tintra::cli {

// Stores what `value` (given to `option`) means, or says what is wrong with it.
using ValueTaker =
    std::function<std::optional<std::string>(std::string_view option, std::string_view value)>;

// The messages a table gives for arguments that are not its options. In each, "{option}" stands
// for the argument as given.
struct OptionWording {
  std::string_view unknown = "unknown option '{option}'";
  std::string_view missingValue = "{option} needs a value";
  // Every argument is a name followed by its value, whatever it names: a last argument without a
  // value is refused as such before it is looked up.
  bool pairsOnly = false;
};

class OptionTable {
 public:
  explicit OptionTable(OptionWording wording = {}) : wording_(wording) {}

  // An option without a value; it may be given more than once.
  OptionTable& flag(std::string_view name, std::function<void()> set);
  OptionTable& flag(std::string_view name, bool& on);
  // An option after which the rest of the arguments is not read (as "--help" where it may come
  // anywhere).
  OptionTable& stop(std::string_view name, bool& seen);
  // An option followed by its value; given again, `take` sees each value in turn.
  OptionTable& value(std::string_view name, ValueTaker take);
  // What the arguments that do not start with "--" are; without it they are refused as unknown.
  OptionTable& positional(std::function<std::optional<std::string>(std::string_view)> take);

  // Reads `args` from the left; the message for the first argument the table refuses.
  std::optional<std::string> parse(std::span<const std::string_view> args) const;

 private:
  enum class Kind { Flag, Stop, Value };
  struct Entry {
    std::string_view name;
    Kind kind;
    std::function<void()> set;
    ValueTaker take;
  };
  const Entry* find(std::string_view name) const;

  OptionWording wording_;
  std::vector<Entry> entries_;
  std::function<std::optional<std::string>(std::string_view)> positional_;
};

// `pattern` with "{option}", "{value}" and "{choices}" filled in.
std::string FillWording(std::string_view pattern, std::string_view option, std::string_view value,
                        std::string_view choices = {});

// The value kinds. Each refuses a value with a message naming the option and the value.

// A whole number from `lowest` to `highest`: "{option} needs a whole number from L to H, not
// '{value}'".
ValueTaker WholeNumberIn(std::int64_t lowest, std::int64_t highest,
                         std::function<void(std::int64_t)> store);

// A finite number at or above `lowest` (strictly above it unless `lowestIncluded`), refused with
// `refusal`.
struct NumberRange {
  double lowest;
  bool lowestIncluded;
};
ValueTaker NumberIn(NumberRange range, std::string_view refusal, std::function<void(double)> store);

// A name that is not empty: "{option} needs a name, not an empty one" unless `emptyRefusal`
// says otherwise.
ValueTaker NonEmptyText(std::function<void(std::string_view)> store,
                        std::string_view emptyRefusal = "{option} needs a name, not an empty one");

// Any text, the empty one too (what it means is checked after parsing).
ValueTaker AnyText(std::function<void(std::string_view)> store);

// One of `choices`, exactly as written; `store` gets its index. Refused with `refusal`, whose
// "{choices}" is the list written out ("A, B or C").
inline constexpr std::string_view kChoiceRefusal = "{option} wants {choices}, not '{value}'";
ValueTaker ChoiceOf(std::vector<std::string_view> choices, std::function<void(std::size_t)> store,
                    std::string_view refusal = kChoiceRefusal);

}  // namespace tintra::cli
