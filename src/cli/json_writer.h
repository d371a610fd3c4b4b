// Writing one JSON document: objects, arrays, strings (UTF-8 as given) and numbers.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace tintra::cli {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // The name of the next member of the open object.
  void key(std::string_view name);
  void string(std::string_view text);
  // Up to 10 significant digits; a number that is not finite, or none, is written as null.
  void number(std::optional<double> value);
  void boolean(bool value);
  void null();
  // A member of the open object: its name, then its value.
  void stringField(std::string_view name, std::string_view text);
  void numberField(std::string_view name, std::optional<double> value);
  void booleanField(std::string_view name, bool value);

 private:
  void beforeValue();

  std::ostream& out_;
  std::vector<bool> first_;  // per open object or array: nothing written in it yet
  bool afterKey_ = false;
};

}  // namespace tintra::cli
