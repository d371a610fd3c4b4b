// Printing a command's result fields as "name: value" lines or as one JSON object.
#include "cli/field_output.h"

#include <cmath>
#include <cstdio>

namespace tintra::cli {
namespace {

std::string formatted(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

struct TextValue {
  std::string operator()(double value) const { return formatted(value); }
  std::string operator()(std::int64_t value) const { return std::to_string(value); }
  std::string operator()(bool value) const { return value ? "true" : "false"; }
};

struct JsonValue {
  std::string operator()(double value) const {
    return std::isfinite(value) ? formatted(value) : "null";
  }
  std::string operator()(std::int64_t value) const { return std::to_string(value); }
  std::string operator()(bool value) const { return value ? "true" : "false"; }
};

}  // namespace

void FieldOutput::add(std::string_view name, double value) {
  fields_.push_back({std::string(name), value});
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
