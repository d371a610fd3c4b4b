// Printing a command's result fields as "name: value" lines or as one JSON object.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tintra::cli {

class FieldOutput {
 public:
  // A number printed with `decimals` fixed decimals ("0.329000", never "0.329").
  void add(std::string_view name, double value, int decimals);
  void add(std::string_view name, std::int64_t value);
  void add(std::string_view name, bool value);

  // One "name: value" line per field, in the order added.
  void writeText(std::ostream& out) const;
  // One JSON object on one line; non-finite numbers become null.
  void writeJson(std::ostream& out) const;

 private:
  struct Fixed {
    double value;
    int decimals;
  };
  using Value = std::variant<Fixed, std::int64_t, bool>;
  struct Field {
    std::string name;
    Value value;
  };
  std::vector<Field> fields_;
};

}  // namespace tintra::cli
