#include "cli/option_table.h"

#include "cli/number_arguments.h"

namespace tintra::cli {

OptionTable& OptionTable::flag(std::string_view name, std::function<void()> set) {
  entries_.push_back({name, Kind::Flag, std::move(set), {}});
  return *this;
}

OptionTable& OptionTable::flag(std::string_view name, bool& on) {
  return flag(name, [&on] { on = true; });
}

OptionTable& OptionTable::stop(std::string_view name, bool& seen) {
  entries_.push_back({name, Kind::Stop, [&seen] { seen = true; }, {}});
  return *this;
}

OptionTable& OptionTable::value(std::string_view name, ValueTaker take) {
  entries_.push_back({name, Kind::Value, {}, std::move(take)});
  return *this;
}

OptionTable& OptionTable::positional(
    std::function<std::optional<std::string>(std::string_view)> take) {
  positional_ = std::move(take);
  return *this;
}

const OptionTable::Entry* OptionTable::find(std::string_view name) const {
  for (const Entry& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

std::optional<std::string> OptionTable::parse(std::span<const std::string_view> args) const {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool last = i + 1 == args.size();
    if (wording_.pairsOnly && last) return FillWording(wording_.missingValue, arg, {});
    const Entry* entry = find(arg);
    if (!entry) {
      if (positional_ && !arg.starts_with("--")) {
        if (auto problem = positional_(arg)) return problem;
        continue;
      }
      return FillWording(wording_.unknown, arg, {});
    }
    switch (entry->kind) {
      case Kind::Stop:
        entry->set();
        return std::nullopt;
      case Kind::Flag:
        entry->set();
        break;
      case Kind::Value:
        if (last) return FillWording(wording_.missingValue, arg, {});
        if (auto problem = entry->take(arg, args[++i])) return problem;
        break;
    }
  }
  return std::nullopt;
}

std::string FillWording(std::string_view pattern, std::string_view option, std::string_view value,
                        std::string_view choices) {
  std::string out;
  while (!pattern.empty()) {
    const std::size_t open = pattern.find('{');
    out += pattern.substr(0, open);
    if (open == pattern.npos) break;
    pattern.remove_prefix(open);
    const std::size_t close = pattern.find('}');
    if (close == pattern.npos) {
      out += pattern;
      break;
    }
    const std::string_view field = pattern.substr(0, close + 1);
    if (field == "{option}") {
      out += option;
    } else if (field == "{value}") {
      out += value;
    } else if (field == "{choices}") {
      out += choices;
    } else {
      out += field;  // braces that are no field are the text's own
    }
    pattern.remove_prefix(field.size());
  }
  return out;
}

ValueTaker WholeNumberIn(std::int64_t lowest, std::int64_t highest,
                         std::function<void(std::int64_t)> store) {
  return [=, store = std::move(store)](std::string_view option,
                                       std::string_view value) -> std::optional<std::string> {
    const std::optional<std::int64_t> number = ParseWholeNumberIn(value, lowest, highest);
    if (!number)
      return FillWording("{option} needs a whole number from " + std::to_string(lowest) + " to " +
                             std::to_string(highest) + ", not '{value}'",
                         option, value);
    store(*number);
    return std::nullopt;
  };
}

ValueTaker NumberIn(NumberRange range, std::string_view refusal,
                    std::function<void(double)> store) {
  return [=, store = std::move(store)](std::string_view option,
                                       std::string_view value) -> std::optional<std::string> {
    const std::optional<double> number = ParseFiniteNumber(value);
    if (!number || *number < range.lowest || (*number == range.lowest && !range.lowestIncluded))
      return FillWording(refusal, option, value);
    store(*number);
    return std::nullopt;
  };
}

ValueTaker NonEmptyText(std::function<void(std::string_view)> store,
                        std::string_view emptyRefusal) {
  return [=, store = std::move(store)](std::string_view option,
                                       std::string_view value) -> std::optional<std::string> {
    if (value.empty()) return FillWording(emptyRefusal, option, value);
    store(value);
    return std::nullopt;
  };
}

ValueTaker AnyText(std::function<void(std::string_view)> store) {
  return [store = std::move(store)](std::string_view, std::string_view value) {
    store(value);
    return std::optional<std::string>();
  };
}

ValueTaker ChoiceOf(std::vector<std::string_view> choices, std::function<void(std::size_t)> store,
                    std::string_view refusal) {
  std::string written;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) written += i + 1 == choices.size() ? " or " : ", ";
    written += choices[i];
  }
  return [=, store = std::move(store)](std::string_view option,
                                       std::string_view value) -> std::optional<std::string> {
    for (std::size_t i = 0; i < choices.size(); ++i) {
      if (choices[i] != value) continue;
      store(i);
      return std::nullopt;
    }
    return FillWording(refusal, option, value, written);
  };
}

}  // namespace tintra::cli
