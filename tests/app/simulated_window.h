// The main window on the virtual clock with the simulated bench behind its ports, acting as an
// operator would through the control models.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "app/app_ids.h"
#include "app/tintra_dlg.h"
#include "pages/setup_ids.h"
#include "platform/in_process_serial.h"
#include "platform/virtual_event_loop.h"
#include "procedure_ending.h"
#include "sim/bench/simulated_bench.h"
#include "stand_in_procedure.h"
#include "support/temp_directory.h"

namespace tintra {

// Keeps what the program writes to each port, on top of the bench's ports.
class WriteRecorder final : public SerialPortOpener {
 public:
  explicit WriteRecorder(SerialPortOpener& inner) : inner_(inner) {}

  std::unique_ptr<SerialPort> openPort(const std::string& name) override {
    auto port = inner_.openPort(name);
    if (!port) return nullptr;
    return std::make_unique<Recording>(std::move(port), written[name]);
  }
  std::map<std::string, std::string> written;

 private:
  class Recording final : public SerialPort {
   public:
    Recording(std::unique_ptr<SerialPort> inner, std::string& log)
        : inner_(std::move(inner)), log_(log) {}
    bool configure(const LineSettings& s) override { return inner_->configure(s); }
    std::optional<Bytes> read(std::size_t max) override { return inner_->read(max); }
    bool write(std::span<const std::uint8_t> bytes) override {
      log_.append(bytes.begin(), bytes.end());
      return inner_->write(bytes);
    }
    std::size_t bytesWaiting() override { return inner_->bytesWaiting(); }
    void purge() override { inner_->purge(); }
    const LineSettings& settings() const override { return inner_->settings(); }

   private:
    std::unique_ptr<SerialPort> inner_;
    std::string& log_;
  };
  SerialPortOpener& inner_;
};

class SimulatedWindow : public ::testing::Test {
 protected:
  explicit SimulatedWindow(sim::PanelTraits traits = {})
      : bench(loop, ports, 1, traits), recorder(ports) {
    window = std::make_unique<CTintraDlg>(
        AppEnvironment{loop, prompts, sound, recorder, &bench.jeti(), &bench.spyder(), console,
                       sim::SimulatedBench::portNames(), dir},
        VersionWords{4, 4, 0, 0});
    EXPECT_TRUE(window->OnInitDialog());
    window->onReadingShown = [this](const ColorReading&) { ++readings; };
  }
  ~SimulatedWindow() override { window.reset(); }

  ComboBox& setupList(int id) { return window->setupPage().controls().get<ComboBox>(id); }
  // Chooses the ports and the meter on the Setup page as an operator would.
  void choose(const std::string& meterModel, const std::string& meterPort) {
    setupList(setup::kMonitorPort).selectText(sim::kSimMonitorPort);
    setupList(setup::kMeterModel).selectText(meterModel);
    if (!meterPort.empty()) setupList(setup::kMeterPort).selectText(meterPort);
  }
  Button& mainButton(int id) { return window->controls().get<Button>(id); }
  void clickConnect() { mainButton(main_window::kConnect).click(); }
  void connectCa310() {
    choose("CA-310", sim::kSimCa310Port);
    clickConnect();
    ASSERT_TRUE(loop.runUntil([this] { return readings > 0; }, 10'000));
  }
  std::string logText() const { return window->log().text(); }
  // Runs `step` in place of the step of the procedure registered for `operationCode`.
  void standIn(int operationCode, std::function<void()> step) {
    Procedure* real = window->runner().procedureOf(operationCode);
    ASSERT_NE(real, nullptr) << operationCode;
    window->runner().add(standIns.emplace_back(*real, operationCode, std::move(step)));
  }
  // The runner's outcome of the run going on, waited for up to `limitMs` (nullptr, and the test
  // failed, when none came); a reason it gives is also the log's "SYS:" line.
  const RunOutcome* awaitOutcome(Millis limitMs) {
    if (!loop.runUntil([this] { return window->runner().lastOutcome().has_value(); }, limitMs)) {
      ADD_FAILURE() << "the run did not end\n" << logText();
      return nullptr;
    }
    const RunOutcome& outcome = *window->runner().lastOutcome();
    if (!outcome.reason.empty()) {
      EXPECT_NE(logText().find("SYS:" + outcome.reason + "\n"), std::string::npos) << logText();
    }
    return &outcome;
  }
  // Starts the run of `ending`, disturbs it as the row says, waits up to `limitMs` for its
  // outcome and checks the procedure, result and failure kind the row names; the outcome, or
  // nullptr (the test failed) when none came.
  template <class Fixture>
  const RunOutcome* runEnding(std::type_identity_t<Fixture>& self,
                              const ProcedureEnding<Fixture>& ending, Millis limitMs) {
    ending.start(self);
    if (ending.disturb) ending.disturb(self);
    const RunOutcome* outcome = awaitOutcome(limitMs);
    if (!outcome) return nullptr;
    EXPECT_EQ(outcome->procedure, ending.procedure);
    EXPECT_EQ(outcome->result, ending.result);
    EXPECT_EQ(outcome->failure, ending.failure);
    return outcome;
  }
  bool lampLit(int id) { return window->controls().get<Picture>(id).image() == kLampLitImage; }
  void post(int group, int value) {
    loop.postCommand(group, value);
    loop.runFor(0);
  }

  VirtualEventLoop loop;
  InProcessPortOpener ports;
  sim::SimulatedBench bench;
  WriteRecorder recorder;
  ScriptedPrompts prompts;
  RecordingSound sound;
  std::ostringstream console;
  TempDirectory scratch;
  const std::filesystem::path dir = scratch.path();
  std::unique_ptr<CTintraDlg> window;
  std::deque<StandInProcedure> standIns;  // outlive the window, which may still ask them
  int readings = 0;
};

}  // namespace tintra
