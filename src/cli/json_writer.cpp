#include "cli/json_writer.h"

#include <cmath>
#include <cstdio>

namespace tintra::cli {

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ << ',';
    first_.back() = false;
  }
}

void JsonWriter::beginObject() {
  beforeValue();
  out_ << '{';
  first_.push_back(true);
}

void JsonWriter::endObject() {
  first_.pop_back();
  out_ << '}';
}

void JsonWriter::beginArray() {
  beforeValue();
  out_ << '[';
  first_.push_back(true);
}

void JsonWriter::endArray() {
  first_.pop_back();
  out_ << ']';
}

void JsonWriter::key(std::string_view name) {
  string(name);
  out_ << ':';
  afterKey_ = true;
}

// Quotes, backslashes and control characters are escaped; other bytes pass as they are, so UTF-8
// text stays UTF-8.
void JsonWriter::string(std::string_view text) {
  beforeValue();
  out_ << '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ << '\\' << c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out_ << escaped;
    } else {
      out_ << c;
    }
  }
  out_ << '"';
}

void JsonWriter::number(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) {
    null();
    return;
  }
  beforeValue();
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", *value);
  out_ << text;
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  out_ << (value ? "true" : "false");
}

void JsonWriter::null() {
  beforeValue();
  out_ << "null";
}

void JsonWriter::stringField(std::string_view name, std::string_view text) {
  key(name);
  string(text);
}

void JsonWriter::numberField(std::string_view name, std::optional<double> value) {
  key(name);
  number(value);
}

void JsonWriter::booleanField(std::string_view name, bool value) {
  key(name);
  boolean(value);
}

}  // namespace tintra::cli
