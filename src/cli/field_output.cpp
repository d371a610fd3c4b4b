// Printing a command's result fields as "name: value" lines or as one JSON object.
#include "cli/field_output.h"

#include <cmath>
#include <cstdio>

namespace tintra::cli {
namespace {

// Measures the text with a first snprintf into no buffer, then writes it into a string of exactly
// that length; the second call's size counts the terminating null that std::string keeps past its
// end. E.g. value 0.329 with 6 decimals gives size 8 and "0.329000".
std::string formatted(double value, int decimals) {
  const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string text(static_cast<std::size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  return text;
}

// Visitor for writeText: a fixed number keeps its decimals even when it is not finite, so it
// prints as printf renders it ("inf", "nan"), where JSON output has null.
struct TextValue {
  template <typename Fixed>
  std::string operator()(const Fixed& number) const {
    return formatted(number.value, number.decimals);
  }
  std::string operator()(std::int64_t value) const { return std::to_string(value); }
  std::string operator()(bool value) const { return value ? "true" : "false"; }
};

// Visitor for writeJson; the template overload only catches Fixed, because int64_t and bool have
// exact overloads.
struct JsonValue {
  template <typename Fixed>
  std::string operator()(const Fixed& number) const {
    return std::isfinite(number.value) ? formatted(number.value, number.decimals) : "null";
  }
  std::string operator()(std::int64_t value) const { return std::to_string(value); }
  std::string operator()(bool value) const { return value ? "true" : "false"; }
};

}  // namespace

void FieldOutput::add(std::string_view name, double value, int decimals) {
  fields_.push_back({std::string(name), Fixed{value, decimals}});
}

void FieldOutput::add(std::string_view name, std::int64_t value) {
  fields_.push_back({std::string(name), value});
}

void FieldOutput::add(std::string_view name, bool value) {
  fields_.push_back({std::string(name), value});
}

void FieldOutput::writeText(std::ostream& out) const {
  for (const Field& field : fields_) {
    out << field.name << ": " << std::visit(TextValue{}, field.value) << '\n';
  }
}

// Field names are plain identifiers, so they need no escaping.
void FieldOutput::writeJson(std::ostream& out) const {
  out << '{';
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) out << ", ";
    out << '"' << fields_[i].name << "\": " << std::visit(JsonValue{}, fields_[i].value);
  }
  out << "}\n";
}

}  // namespace tintra::cli
