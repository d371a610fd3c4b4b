// The completion tick's dispatch list: the procedures' steps by operation code, tested in a fixed
// order.
#pragma once

#include <functional>
#include <map>
#include <utility>

namespace tintra {

class StepDispatch {
 public:
  using Step = std::function<void()>;

  // `measureProgress` runs for every code below 9, after the measurement passes' own steps.
  explicit StepDispatch(Step measureProgress) : measureProgress_(std::move(measureProgress)) {}

  // Registers (or replaces) the step of `operationCode`, which must be one the list tests.
  void add(int operationCode, Step step);

  // Tests each row of the list in order, reading `operationCode` afresh before each test: a step
  // that hands over to a code further down the list has that code's step run in the same call.
  void run(const int& operationCode) const;

 private:
  Step measureProgress_;
  std::map<int, Step> steps_;
};

}  // namespace tintra
