// What every command that connects shares: the connection options (ports, meter model, or the
// simulated bench with its seed and faults) and a run of the program's window connected to them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/tintra_dlg.h"
#include "cli/option_table.h"
#include "meters/meter_type.h"
#include "meters/reading_correction.h"
#include "platform/prompts.h"
#include "platform/queued_event_loop.h"
#include "sim/bench/planned_fault.h"
#include "sim/bench/simulated_bench.h"
#include "sim/panel/panel_traits.h"

namespace tintra::cli {

struct ConnectionOptions {
  std::string monitorPort;
  std::string meterPort;
  std::optional<MeterType> model;
  bool simulate = false;
  std::uint32_t seed = 1;
  std::vector<sim::PlannedFault> faults;
  sim::PanelTraits traits;                      // the simulated panel's
  std::optional<ReadingCorrection> correction;  // --correction: every reading goes through it
  bool correctionForAnyMeter = false;           // --confirm-correction: even one for another meter
};

// The usage lines of the connection options.
inline constexpr const char* kConnectionUsage =
    "Connection: --meter-model MODEL [--monitor PORT] [--meter PORT], or --simulate [--seed N]\n"
    "[--fault DEVICE:KIND[@SECONDS]]... [--panel TRAIT]... MODEL: CA-210, CA-310, CA-410, K-10,\n"
    "JETI, Spyder4. --simulate uses the built-in simulated monitor and meters on a virtual clock\n"
    "(ports default to the simulated ones; the meter model to the CA-310). --seed: 0 to\n"
    "4294967295. --panel: bright, crushed-black, uniform (no falloff towards the edges), warm\n"
    "(settled, as if switched on long ago; without it the panel starts cold and warms up),\n"
    "wide-gamut (a quantum-dot backlight) or hdr (1500 cd/m² peak, deep black).\n";

// Adds the connection options to a command's table.
void AddConnectionOptions(OptionTable& table, ConnectionOptions& options);

// After parsing: the options that are required and the ports that must exist; a message for the
// first that is not right. Fills in the simulated defaults.
std::optional<std::string> CheckConnectionOptions(ConnectionOptions& options);

// What is wrong with a --ti3 FILE: an empty name or a folder's, one that exists (a journal is
// never written over), or one in a folder that is not there.
std::optional<std::string> CheckJournalFile(const std::optional<std::filesystem::path>& file);

// The usage lines of the correction options, printed after the connection's.
inline constexpr const char* kCorrectionUsage =
    "--correction FILE.ccmx: every reading goes through that meter correction matrix; one made\n"
    "for another meter model or serial is refused unless --confirm-correction is given.\n";

// How every connected command begins: "--help" prints its usage with the connection's, and
// arguments `parse` refuses give one line on `err`. The status to exit with now (0 or 2), or none
// when the command should go on and run.
std::optional<int> AnswerHelpOrBadArguments(
    std::span<const std::string_view> args, std::string_view command, std::string_view usage,
    const std::function<std::optional<std::string>()>& parse, std::ostream& out, std::ostream& err);

struct Session;

// Waits (up to 30 s of the session's clock) for the meter's first reading, as a run needs;
// false with one line on `err` (prefixed by `command`) when none comes.
bool WaitForFirstReading(Session& session, std::string_view command, std::ostream& err);

// The Measure page's "Save as.." with `file` answered in its dialog, as the operator would; false
// with one line on `err` (prefixed by `command`) when the report could not be saved, true with
// that line when it was saved under another name.
bool SaveReportAs(Session& session, const std::filesystem::path& file, std::string_view command,
                  std::ostream& err);

// Why the last run the runner saw did not start or ended as it did.
std::string OutcomeReason(const CTintraDlg& window);

// The simulated port the meter `model` is reached on; empty for the meters reached through their
// libraries.
std::string SimulatedMeterPort(MeterType model);
// Switches the faults of the bench's meter that `model` reads.
std::function<void(sim::MeterFault)> MeterFaultSwitch(sim::SimulatedBench& bench, MeterType model);

struct Session {
  CTintraDlg& window;
  QueuedEventLoop& loop;
  ScriptedPrompts& prompts;  // answers the window's dialogs
};

// Disconnects and connects again with the meter `model` on `port` (for the simulated bench, its
// port when empty), as an operator swaps meters on the one port; false with one line on `err`
// (prefixed by `command`) when the meter cannot be connected.
bool ConnectOtherMeter(Session& session, MeterType model, const std::string& port, bool simulate,
                       std::string_view command, std::ostream& err);

// Runs the program's window over the simulated bench or the real ports: `prepare` before start-up,
// then Connect, `body` while connected, then Disconnect. Returns the body's status, or 1 with a
// message on `err` (prefixed by `command`) when the window or the meter cannot be set up. The
// window's questions go to `operatorPrompts` when given, otherwise to the session's scripted
// answers.
int RunConnected(ConnectionOptions options, std::string_view command, std::ostream& out,
                 std::ostream& err, const std::function<void(CTintraDlg&)>& prepare,
                 const std::function<int(Session&)>& body, Prompts* operatorPrompts = nullptr);

}  // namespace tintra::cli
