/*
 * Implements "calibrate". The parse step checks the option combinations. Then RunConnected, or
 * PrepareCalibrateStep for a step in a session, sets the LUT folder and journal file and hands the
 * session to CalibrateRun. CalibrateRun drives the Calibration page as an operator would: it waits
 * for a first reading, sets the page's boxes, clicks Calibrate and steps the event loop in slices
 * until the runner is idle or a device falls silent. On success it lets the save prompt count
 * down, then prints the white gains and gammas or the tables written, refining and verifying each
 * table when asked. Progress reaches the ProgressLine through observers on the page's progress
 * text and bar.
 */
#include "cli/calibrate_command.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/app_ids.h"
#include "calibration/calibration_plan.h"
#include "calibration/color_space_calibration.h"
#include "calibration/quick_lut/quick_lut_calibration.h"
#include "cli/bench_session.h"
#include "cli/color_space_list.h"
#include "cli/file_arguments.h"
#include "cli/hdr_options.h"
#include "cli/json_writer.h"
#include "cli/progress_line.h"
#include "cli/refinement_session.h"
#include "cli/verification_session.h"
#include "color/color_space.h"
#include "files/cube_file_reader.h"
#include "pages/calibration_ids.h"
#include "pages/setup_ids.h"
#include "platform/device_text.h"

namespace tintra::cli {
namespace {

using namespace calib;

constexpr const char* kUsage =
    "Usage: tintra-cli calibrate [--white ROWS] [--spaces LIST] [--gamma-steps N]\n"
    "                            [--target-gamma 2.2|2.35] [--luminance 120|400] [--json]\n"
    "                            [--accept-unreached] [--regamma] [--ti3 FILE] CONNECTION\n"
    "       tintra-cli calibrate --lut [--resume | --quick] [--spaces LIST] [--out DIR]\n"
    "                            [--target-gamma 2.2|2.35] [--luminance 120|400] [--json]\n"
    "                            [--verify | --refine] [--ti3 FILE] CONNECTION\n"
    "       tintra-cli calibrate --lut --quick --hdr pq|hlg [--mastering P3-D65|BT.2020]\n"
    "                            [--peak N] [--out DIR] [--json] [--ti3 FILE] CONNECTION\n"
    "Connects and runs a calibration as the Calibration page's \"Calibrate\" does, then lets\n"
    "the auto-save prompt count down and save. ROWS: white rows by name, comma-separated\n"
    "(3200K, 4300K, 5400K, 6500K, 7800K, 9300K, D-Cinema), or none; the page's ticks without\n"
    "it. LIST: the colour spaces calibrated after Native (BT.709, SMPTE-C, EBU, NTSC, D-Cinema,\n"
    "BT.2020); the page's without it. --gamma-steps (16 … 1024) adds the gamma calibration.\n"
    "Prints the accepted gains per white row and colour space and the panel gamma the gamma\n"
    "calibration fitted (and the re-measured gamma when \"Regamma after calibration:\" is set),\n"
    "or with --json one JSON document (a gamma that was not calibrated is null). --regamma\n"
    "ticks \"Regamma after calibration:\" for the run. Progress goes\n"
    "to stderr. Exit status 0 when every calibration the run planned has run, 1 when it fails,\n"
    "cannot start, ends short or a device falls silent, 2 for bad arguments.\n"
    "A white row the search accepted off its target (more than 0.003 from it in u'v', or\n"
    "with its luminance off while the panel had light to spare) is marked \"not reached\"\n"
    "(\"reached\": false in the JSON) and fails the run unless --accept-unreached is given.\n"
    "--lut runs the colour-space calibration alone: a 17x17x17 table per colour space of LIST\n"
    "(the page's without it), written as .cube files (BT709.cube ..., with the _G and _B\n"
    "snapshots and Start.txt) into DIR or the working folder; prints the tables written.\n"
    "After every node the run's state is saved there (ColorSpaceCalibration.state; a run that\n"
    "completes removes it). --resume continues the run saved there at its next node, and\n"
    "refuses when there is none or it was made on another monitor or with other settings;\n"
    "without --resume a saved run is removed and the run starts over. One run at a time\n"
    "writes into DIR: another is refused, naming the process that holds it. A table that\n"
    "cannot be written, or a --ti3 journal that cannot be kept, fails the run.\n"
    "Every reading is journalled as it is taken in a CGATS .ti3 file (display, RGB_XYZ,\n"
    "absolute cd/m²): FILE with --ti3 (a new file), otherwise ID_YYYYMMDD_HHMMSS.ti3 in DIR or\n"
    "the working folder, ID being the monitor's calibration ID; stderr names it at the end.\n"
    "--quick (with --lut) measures a few hundred patches once and computes every table from a\n"
    "model of the panel, as the page's \"Quick\" does, at the backlight level that brings the\n"
    "panel's white just above the target luminance (each .cube names it in a comment, and the\n"
    "calibration data keeps it). With --json the tables come with the number of readings taken\n"
    "(\"readings\"; \"journalled\" of them in the .ti3 journal)\n"
    "and the run's duration in seconds.\n"
    "--verify verifies each table written on the same connection, as \"tintra-cli verify --lut\"\n"
    "does with the table's colour space and the run's luminance and gamma; --refine first\n"
    "refines it as \"tintra-cli refine\" does. Their results follow the table's line (with\n"
    "--json, its \"refinement\" and \"verification\"); a table that fails its verification, or\n"
    "cannot be refined, fails the run.\n"
    "--hdr (with --lut --quick) makes one BT.2100 table instead, as the page's HDR choice\n"
    "does: PQ or HLG signals in the BT.2020 container, clipped to the mastering gamut (P3-D65\n"
    "unless --mastering says BT.2020) and rolled off by BT.2390 from the content peak (--peak,\n"
    "1000 cd/m²) to the black and peak the panel model shows; written as e.g.\n"
    "BT2100_PQ_P3D65_1000.cube and printed as \"BT.2100 PQ <file>\".\n";

// These limits are measured on the session loop's clock, not wall time; on the simulated bench
// that clock is virtual.
constexpr Millis kFirstReadingLimit = 30'000;
// This limit applies to white-point and gamma runs; LUT runs use runLimit's per-table figure
// instead.
constexpr Millis kRunLimit = 24 * 3600 * 1000;
constexpr Millis kTableRunLimit = 100 * 3600 * 1000;  // per table, twice the slowest seen
constexpr Millis kSilenceLimit = 120'000;             // no reading for this long: the meter is gone
// runToEnd advances the loop by this much between its checks, so a silent device or an overrun is
// noticed at most one slice late.
constexpr Millis kSlice = 1000;
// This is how long the save prompt is given to count down and close after a successful run.
constexpr Millis kCountdownLimit = 120'000;

// Each optional left empty keeps the page's current choice; parse fills this struct before any
// connection is made.
struct Options {
  ConnectionOptions connection;
  std::optional<std::vector<int>> rows;
  std::optional<std::vector<int>> spaces;
  std::optional<int> gammaSteps;
  std::optional<bool> gamma235;
  std::optional<bool> luminance400;
  bool json = false;
  bool lut = false;
  bool resume = false;
  bool acceptUnreached = false;  // white rows accepted off their target do not fail the run
  std::optional<std::filesystem::path> ti3;
  bool quick = false;
  bool regamma = false;
  bool verify = false;  // each table verified on the same connection after the run
  bool refine = false;  // each table refined, then verified
  std::optional<std::filesystem::path> out;  // where the tables go; the working folder without
  HdrOptions hdr;
};

// This is an ASCII lowercase, byte by byte. The cast to unsigned char keeps std::tolower away from
// negative char values.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Matches each comma-separated name, ignoring case, against the names BuildWhiteTargets(120)
// gives, and appends that row's index. For example, "6500k,D-Cinema" appends the indices of the
// 6500K and D-Cinema rows. "none" in any case leaves rows empty, which choose() takes as dropping
// the white point. A repeated name is appended twice, which choose() tolerates because it only
// asks whether a row is in the list.
std::optional<std::string> parseRows(std::string_view list, std::vector<int>& rows) {
  if (lower(list) == "none") return std::nullopt;
  const WhiteTargets names = BuildWhiteTargets(120);
  while (true) {
    const auto comma = list.find(',');
    const std::string name = lower(list.substr(0, comma));
    const auto found = std::find_if(names.begin(), names.end(), [&](const WhiteTarget& row) {
      return lower(row.name) == name;
    });
    // The first unknown name ends the parse, and the message quotes the name lowercased.
    if (found == names.end()) return "--white: unknown white row '" + name + "'";
    rows.push_back(static_cast<int>(found - names.begin()));
    if (comma == list.npos) return std::nullopt;
    list.remove_prefix(comma + 1);
  }
}

// The page's entry for a content peak, when it offers it.
std::optional<int> peakChoice(double peak) {
  // The peak is rounded to a whole number and looked up by its decimal text, so 999.6 finds
  // "1000". The index found is the entry's position in the page's peak combo box.
  const std::string wanted = std::to_string(std::lround(peak));
  const auto found = std::find(kHdrPeakChoices.begin(), kHdrPeakChoices.end(), wanted);
  if (found == kHdrPeakChoices.end()) return std::nullopt;
  return static_cast<int>(found - kHdrPeakChoices.begin());
}

// Option values are applied first, then the combination rules are checked in order and the first
// broken one is reported. CheckConnectionOptions comes last because it also fills in the simulated
// defaults.
std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  OptionTable table;
  AddConnectionOptions(table, options.connection);
  table.flag("--json", options.json)
      .flag("--lut", options.lut)
      .flag("--resume", options.resume)
      .flag("--accept-unreached", options.acceptUnreached)
      .flag("--quick", options.quick)
      .flag("--regamma", options.regamma)
      .flag("--verify", options.verify)
      .flag("--refine", options.refine)
      .value("--ti3",
             AnyText([&](std::string_view file) { options.ti3 = std::filesystem::path(file); }))
      .value("--out", FileName(options.out))
      .value("--white",
             [&](std::string_view, std::string_view list) {
               // emplace() replaces any earlier list, so when --white is given twice the last one
               // wins; --spaces behaves the same way.
               return parseRows(list, options.rows.emplace());
             })
      .value("--spaces",
             [&](std::string_view, std::string_view list) {
               return ParseColorSpaceList(list, options.spaces.emplace());
             })
      .value("--gamma-steps",
             ChoiceOf({kGammaSteps.begin(), kGammaSteps.end()},
                      [&](std::size_t steps) { options.gammaSteps = static_cast<int>(steps); }))
      .value("--target-gamma",
             ChoiceOf({"2.2", "2.35"}, [&](std::size_t gamma) { options.gamma235 = gamma == 1; }))
      .value("--luminance", ChoiceOf({"120", "400"}, [&](std::size_t luminance) {
               options.luminance400 = luminance == 1;
             }));
  AddHdrOptions(table, options.hdr);
  if (auto problem = table.parse(args)) return problem;
  if (options.hdr.intentGiven && !options.hdr.transfer)
    return std::string("--mastering and --peak go with --hdr");
  if (options.hdr.transfer && !(options.lut && options.quick))
    return std::string("--hdr tables are made by the quick LUT: give --lut --quick");
  // Because this check runs first, chooseHdr's *peakChoice always finds an entry for an HDR run.
  if (options.hdr.transfer && !peakChoice(options.hdr.intent.contentPeak))
    return std::string(
        "--peak: the Calibration page offers 400, 600, 1000, 1500, 2000, 4000 or "
        "10000 cd/m²");
  if (options.hdr.transfer && options.spaces)
    return std::string("--hdr makes one BT.2020 table: no --spaces");
  if (options.hdr.transfer && (options.verify || options.refine))
    return std::string(
        "--hdr tables are checked with tintra-cli verify --hdr: no --verify or --refine");
  if (options.lut && (options.rows || options.gammaSteps))
    return std::string(
        "--lut runs the colour-space calibration alone: no --white or --gamma-steps");
  if (options.out && !options.lut) return std::string("--out goes with --lut");
  if (options.acceptUnreached && options.lut)
    return std::string("--accept-unreached goes with the white-point calibration, not --lut");
  if (options.resume && !options.lut) return std::string("--resume goes with --lut");
  if (auto problem = CheckJournalFile(options.ti3)) return problem;
  if (options.quick && !options.lut) return std::string("--quick goes with --lut");
  if (options.regamma && options.lut)
    return std::string("--regamma follows a white point or gamma calibration, not --lut");
  if ((options.verify || options.refine) && !options.lut)
    return std::string("--verify and --refine check the tables of --lut");
  if (options.quick && options.resume)
    return std::string("--quick measures afresh: it has no --resume");
  // With an error_code, is_directory does not throw; an error counts as "no folder".
  std::error_code error;
  if (options.out && !std::filesystem::is_directory(*options.out, error))
    return "--out: no folder '" + options.out->string() + "'";
  return CheckConnectionOptions(options.connection);
}

std::string_view spaceName(int space) {
  return ColorSpaceName(static_cast<ColorSpaceId>(space));
}

// Maps the runner's operation code to the word shown in progress lines; any other code gives an
// empty word.
const char* procedureName(int operationCode) {
  switch (operationCode) {
    case kCalibrateColorTemperature:
      return "white";
    case kStartGammaCalibration:
    case kCalibrateGamma:
      return "gamma";
    case kRemeasureGamma:
      return "regamma";
    case kCalibrateColorSpace:
      return "lut";
    case kCalibrateQuickLut:
      return "quick lut";
    default:
      return "";
  }
}

// Drives one calibration through the session's window; it is built and then run() is called once.
// The options, session and streams are held by reference and must outlive the run. accepted_
// collects each white row as the page accepts it.
class CalibrateRun {
 public:
  CalibrateRun(const Options& options, Session& session, std::ostream& out, std::ostream& err,
               ProgressLine& progress)
      : options_(options), s_(session), out_(out), err_(err), progress_(progress) {}

  int run() {
    Millis lastReading = -1;
    // Records the loop time of every reading shown. lastReading is captured by reference, and
    // runToEnd reads the same variable, so its silence check sees each new reading.
    s_.window.onReadingShown = [&](const ColorReading&) { lastReading = s_.loop.now(); };
    // -1 marks "no reading yet". The loop stops as soon as any reading sets it, or gives up after
    // kFirstReadingLimit.
    if (!s_.loop.runUntil([&] { return lastReading >= 0; }, kFirstReadingLimit)) {
      err_ << "tintra-cli calibrate: no reading from the meter\n";
      return 1;
    }
    choose();
    // The resume policy must be set before "Calibrate" is clicked so that the table run picks it
    // up.
    s_.window.colorSpaceCalibration().resume =
        options_.resume ? ResumePolicy::Resume : ResumePolicy::StartOver;
    if (options_.resume) {
      // Refused here, with the reason, rather than by a run that ends at once.
      const auto saved = ResumableRun(s_.window.lutFolder, runIdentity());
      if (const auto* problem = std::get_if<std::string>(&saved)) {
        err_ << "tintra-cli calibrate: " << PrintableText(*problem) << '\n';
        return 1;
      }
    }
    s_.window.whitePointCalibration().onAccepted = [this](const AcceptedWhite& a) {
      accepted_.push_back(a);
    };
    watchProgress();
    const Millis started = s_.loop.now();
    // Clearing the outcome makes runFailure see only this run's outcome, not an earlier one.
    s_.window.runner().clearOutcome();
    button(kCalibrate).click();
    // runFor(0) handles the click's queued events without advancing the clock. A runner that is
    // still idle afterwards refused to start.
    s_.loop.runFor(0);
    if (s_.window.runner().state().OperationCode == kIdle) {
      err_ << "tintra-cli calibrate: the run did not start: " << OutcomeReason(s_.window) << '\n';
      return 1;
    }
    // A fault found by runToEnd takes precedence; the window's own outcome is consulted only when
    // there is none.
    std::optional<std::string> fault = runToEnd(lastReading);
    if (!fault) fault = runFailure();
    runDuration_ = s_.loop.now() - started;
    progress_.end();
    for (const ReadingJournal* journal : s_.window.readingJournals().journals())
      err_ << "calibrate: " << journal->readings() << " readings journalled in "
           << PrintableText(journal->path().string()) << '\n';
    const bool failed = fault.has_value();
    // The save prompt is left to count down only after a successful run, up to kCountdownLimit.
    if (!failed && s_.window.savePrompt()) {
      // The operator lets the prompt count down: it saves into the monitor's EEPROM.
      s_.loop.runUntil([this] { return !s_.window.savePrompt()->isShown(); }, kCountdownLimit);
    }
    // Results are printed even after a failure (the JSON then says completed: false). The exit
    // status checks the run's fault first, then the table checks, then unreached white rows.
    bool tablesPass = true;
    if (options_.lut) {
      tablesPass = writeTables(!failed);
    } else if (options_.json) {
      writeJson(!failed);
    } else {
      writeText();
    }
    if (failed) {
      err_ << "tintra-cli calibrate: " << PrintableText(*fault) << '\n';
      return 1;
    }
    if (!tablesPass) return 1;
    return unreachedRowsFail() ? 1 : 0;
  }

 private:
  Ccalib& page() { return s_.window.calibrationPage(); }
  Button& button(int id) { return page().controls().get<Button>(id); }
  // Clicks only when the box differs from the wanted state, so ticking twice is harmless.
  // runFor(0) lets the page react before the next choice is made.
  void setBox(int id, bool ticked) {
    if (button(id).isChecked() != ticked) button(id).click();
    s_.loop.runFor(0);
  }

  // The page's choices, made as the operator would.
  void choose() {
    if (options_.regamma) {
      auto& regamma = s_.window.setupPage().controls().get<Button>(setup::kRegammaAfterCalibration);
      // The regamma box is only ever ticked here; without --regamma the setup page's own setting
      // stands.
      if (!regamma.isChecked()) regamma.click();
    }
    // luminance400 picks which of the two radio boxes is ticked, so false ticks the 120 box.
    if (options_.luminance400) setBox(*options_.luminance400 ? kLuminance400 : kLuminance120, true);
    if (options_.gamma235) setBox(*options_.gamma235 ? kGamma235 : kGamma22, true);
    if (options_.gammaSteps) {
      setBox(kGamma, true);
      // gammaSteps holds the index ChoiceOf gave into kGammaSteps, and that index is used directly
      // as the combo box selection.
      page().controls().get<ComboBox>(kGammaStep).select(*options_.gammaSteps);
    }
    if (options_.lut) {
      setBox(kColorTemperature, false);
      setBox(kGamma, false);
      setBox(kColorSpace, true);
      setBox(kQuickLut, options_.quick);
      chooseHdr();
    }
    if (options_.spaces) {
      // Box k stands for colour space k+1, because space 0 is Native, which every run includes.
      // Every box is set, so a space left out of LIST is unticked.
      const auto& boxes = options_.lut ? kColorSpaceBoxes : kColorTemperatureBoxes;
      for (std::size_t k = 0; k < boxes.size(); ++k) {
        const int space = static_cast<int>(k) + 1;
        const auto& chosen = *options_.spaces;
        setBox(boxes[k], std::find(chosen.begin(), chosen.end(), space) != chosen.end());
      }
    }
    if (options_.rows) {
      // Without a white row the white-point search would end the run before the gamma
      // calibration, so "none" leaves the white point out of the run altogether.
      setBox(kColorTemperature, !options_.rows->empty());
      auto& list = page().controls().get<ListView>(kWhiteList);
      for (int row = 0; row < list.rowCount(); ++row) {
        const bool wanted =
            std::find(options_.rows->begin(), options_.rows->end(), row) != options_.rows->end();
        // Only rows whose check state differs from the wanted one are toggled.
        if (list.isRowChecked(row) != wanted) list.toggleRow(row);
      }
    }
    s_.loop.runFor(0);
  }

  // "SDR" or the HDR transfer, and for HDR its mastering gamut and content peak.
  void chooseHdr() {
    const auto& hdr = options_.hdr;
    // The HDR table combo box holds 0 for SDR, 1 for PQ and 2 for the other transfer.
    page().controls().get<ComboBox>(kHdrTable).select(!hdr.transfer                      ? 0
                                                      : *hdr.transfer == HdrTransfer::Pq ? 1
                                                                                         : 2);
    if (!hdr.transfer) return;
    page()
        .controls()
        .get<ComboBox>(kHdrMastering)
        .select(hdr.intent.mastering == MasteringGamut::P3D65 ? 0 : 1);
    page().controls().get<ComboBox>(kHdrPeak).select(*peakChoice(hdr.intent.contentPeak));
  }

  void watchProgress() {
    auto& text = page().controls().get<Edit>(kProgressText);
    // Prints a progress line whenever the progress text changes. Table and quick LUT runs are
    // skipped here because the bar observer reports them from their own state.
    text.observe([this, &text](Change) {
      const int code = s_.window.runner().state().OperationCode;
      if (code == kIdle || code == kCalibrateColorSpace || code == kCalibrateQuickLut) return;
      const auto& bar = page().controls().get<ProgressBar>(kProgress);
      progress_.show("calibrate: " + std::string(procedureName(code)) + " " +
                     std::to_string(bar.position()) + "/" +
                     std::to_string(s_.window.runner().state().ProgressTotal) + " " + text.text());
    });
    auto& bar = page().controls().get<ProgressBar>(kProgress);
    bar.observe([this](Change) {
      const int code = s_.window.runner().state().OperationCode;
      if (code == kCalibrateColorSpace) showTableProgress();
      if (code == kCalibrateQuickLut) showQuickProgress();
    });
  }

  // Why the run the window ended by itself failed, as its outcome says (the table runs as their
  // procedure says); none when it ran every stage it planned.
  std::optional<std::string> runFailure() {
    // A device falling silent gets fixed wording; any other failed outcome gives its own reason. A
    // run without a failed outcome still fails when the document says not every planned stage ran.
    if (const auto& outcome = s_.window.runner().lastOutcome(); outcome && !outcome->completed()) {
      if (outcome->failure == FailureKind::MonitorSilent) return "the monitor stopped answering";
      if (outcome->failure == FailureKind::MeterSilent) return "the meter stopped answering";
      return outcome->reason;
    }
    if (!s_.window.calibrationDocument().run.complete())
      return "the run ended before all it planned had run";
    return std::nullopt;
  }

  // This is what a saved run must match for --resume: the monitor ID, colour-space mask, target
  // luminance and target gamma.
  RunIdentity runIdentity() {
    return {s_.window.MonitorId, page().colorSpaceMask, page().targetLuminance, page().targetGamma};
  }

  Millis runLimit() {
    if (!options_.lut) return kRunLimit;
    // With 3 colour spaces the limit is 300 hours. max(1, …) keeps a zero count at one table's 100
    // hours.
    return kTableRunLimit * std::max(1, page().colorSpaceCount);
  }

  // Nodes done of the table being searched: the bar moves as a node is accepted, before the step
  // moves on to the next node.
  void showTableProgress() {
    // The warning about an unsaved run state is printed once per run, however often the bar moves.
    if (s_.window.colorSpaceCalibration().search().stateUnsaved && !unsavedStateTold_) {
      unsavedStateTold_ = true;
      progress_.note("tintra-cli calibrate: warning: " +
                     PrintableText(UnsavedRunStateMessage(s_.window.lutFolder)));
    }
    const ColorSpaceStep at = s_.window.colorSpaceCalibration().position();
    // node() counts from zero, so adding 1 gives the nodes done, including the one just accepted.
    const int done = at.node() + 1;
    const int space = static_cast<int>(ColorSpaceOf(static_cast<ColorStandard>(at.standard)));
    progress_.show("calibrate: lut " + std::string(spaceName(space)) + " " + std::to_string(done) +
                   "/" + std::to_string(kCubeEntries));
  }

  // Patches measured, then each table's check.
  void showQuickProgress() {
    const auto& bar = page().controls().get<ProgressBar>(kProgress);
    progress_.show("calibrate: quick lut " + std::to_string(bar.position()) + "/" +
                   std::to_string(s_.window.runner().state().ProgressTotal));
  }

  // The tables the run completed, one line each ("BT.709 <file>"), or with --json their list;
  // each refined and verified after it when asked, the runs' results printed as they end. False
  // when a table could not be refined or read back, or failed its verification.
  bool writeTables(bool completed) {
    const std::vector<CompletedTable>& tables = s_.window.tableRun().completedTables();
    // Refinement and verification follow only a completed run.
    const bool followUp = completed && (options_.verify || options_.refine);
    bool pass = true;
    if (!options_.json) {
      for (const CompletedTable& table : tables) {
        out_ << tableName(table) << ' ' << PrintableText(table.file.string()) << '\n';
        // The call comes before && pass, so every table is still checked after an earlier one has
        // failed.
        if (followUp) pass = checkTable(table, nullptr) && pass;
      }
      return pass;
    }
    JsonWriter json(out_);
    json.beginObject();
    json.booleanField("completed", completed);
    json.key("tables");
    json.beginArray();
    for (const CompletedTable& table : tables) {
      json.beginObject();
      json.stringField("colorSpace", tableName(table));
      json.stringField("file", table.file.string());
      if (followUp) pass = checkTable(table, &json) && pass;
      json.endObject();
    }
    json.endArray();
    // The quick LUT's warm-up and backlight readings are taken but not journalled.
    json.numberField("readings", options_.quick ? s_.window.quickLut().run().readingsTaken
                                                : s_.window.readingJournals().readings());
    json.numberField("journalled", s_.window.readingJournals().readings());
    // The run's milliseconds are turned into seconds, so 90500 becomes 90.5.
    json.numberField("seconds", static_cast<double>(runDuration_) / 1000.0);
    json.endObject();
    out_ << '\n';
    return pass;
  }

  static std::string tableName(const CompletedTable& table) {
    // An HDR table is named by its transfer, any other by the colour space of its standard.
    if (table.hdr) return "BT.2100 " + std::string(HdrTransferName(table.hdr->transfer));
    return std::string(ColorSpaceName(ColorSpaceOf(table.standard)));
  }

  // A table made by the run, refined when asked and then verified on the same connection, each
  // as its own command does; printed as text, or into `json`'s table object.
  bool checkTable(const CompletedTable& table, JsonWriter* json) {
    // The table is read back from its file after refinement, so verification uses whatever the
    // file holds at that point.
    if (options_.refine && !refineTable(table, json)) return false;
    const std::optional<CubeFileRead> read = readBack(table);
    if (!read) return false;
    VerificationRequest request;
    request.standard = table.standard;
    request.lut = read->table;
    request.lutName = table.file.string();
    request.backlight = read->backlight;
    request.targetLuminance = page().targetLuminance;
    // The verification reuses this session's connection, with the page's target luminance and
    // gamma.
    VerificationSession verification(s_, "calibrate", err_, progress_);
    verification.run(std::move(request), page().targetGamma);
    if (json) {
      json->key("verification");
      verification.writeJson(*json);
    } else {
      verification.writeText(out_);
    }
    return verification.passed();
  }

  bool refineTable(const CompletedTable& table, JsonWriter* json) {
    std::optional<CubeFileRead> read = readBack(table);
    if (!read) return false;
    RefinementSession refinement(s_, "calibrate", err_, progress_);
    const bool refined =
        refinement.run({table.file, std::move(*read->table), table.standard, page().targetLuminance,
                        std::nullopt, read->backlight, std::nullopt});
    if (json) {
      json->key("refinement");
      refinement.writeJson(*json);
    } else {
      refinement.writeText(out_);
    }
    return refined;
  }

  // The table as the run wrote it; none, told on stderr, when it cannot be read back.
  std::optional<CubeFileRead> readBack(const CompletedTable& table) {
    // The .cube file is read the way ReadCubeFileAt reads any table. A read without a table
    // carries its problem, which is printed.
    CubeFileRead read = ReadCubeFileAt(table.file);
    if (read.table) return read;
    err_ << "tintra-cli calibrate: " << PrintableText(read.problem) << '\n';
    return std::nullopt;
  }

  // Runs until the run ends; what went wrong when a device fell silent.
  std::optional<std::string> runToEnd(const Millis& lastReading) {
    const Millis started = s_.loop.now();
    while (s_.window.runner().state().OperationCode != kIdle) {
      s_.loop.runFor(kSlice);
      std::optional<std::string> fault;
      if (!s_.window.monitorConnected()) fault = "the monitor stopped answering";
      // For example, a last reading at 10 s with the clock at 131 s gives 121 s, which is over 120
      // s, so the meter counts as gone.
      if (s_.loop.now() - lastReading > kSilenceLimit) fault = "the meter stopped answering";
      if (s_.loop.now() - started > runLimit()) fault = "the run did not end";
      if (!fault) continue;
      button(kCalibrate).click();  // "Stop"
      s_.loop.runFor(0);
      return fault;
    }
    return std::nullopt;
  }

  std::string rowName(int row) const {
    return s_.window.whiteTargets()[static_cast<std::size_t>(row)].name;
  }

  // A completed run whose white rows were not all reached fails, naming them, unless the
  // operator accepts them.
  bool unreachedRowsFail() {
    std::string names;
    // Unreached rows are named as "BT.709 6500K", joined by commas.
    for (const AcceptedWhite& a : accepted_)
      if (!a.reached)
        names += (names.empty() ? "" : ", ") + std::string(spaceName(a.colorSpace)) + " " +
                 rowName(a.row);
    // With --accept-unreached this never fails, though the rows are still marked "not reached" in
    // the output.
    if (names.empty() || options_.acceptUnreached) return false;
    err_ << "tintra-cli calibrate: white rows not reached: " << names
         << " (--accept-unreached takes them)\n";
    return true;
  }
  bool stageRan(CalibrationStage stage) const {
    return s_.window.calibrationDocument().run.completedStage(stage);
  }
  // The panel gamma the gamma calibration fitted and wrote, once it has run to its end.
  std::optional<double> fittedGamma() const {
    // The gamma is given only when the gamma stage completed. Otherwise it is empty, which
    // writeText skips and writeJson writes as null.
    if (!stageRan(CalibrationStage::Gamma)) return std::nullopt;
    return s_.window.calibrationDocument().panelGamma;
  }
  std::optional<double> remeasuredGamma() const {
    if (!stageRan(CalibrationStage::GammaRemeasurement)) return std::nullopt;
    return s_.window.calibrationDocument().measuredGamma;
  }

  void writeText() {
    // A colour space's name is printed as a heading whenever it changes from the previous row's.
    int shownSpace = -1;
    for (const AcceptedWhite& a : accepted_) {
      if (a.colorSpace != shownSpace) out_ << spaceName(a.colorSpace) << '\n';
      shownSpace = a.colorSpace;
      // snprintf truncates a line longer than the buffer instead of overrunning it.
      char line[160];
      std::snprintf(line, sizeof line,
                    "  %-9s R %3d G %3d B %3d  T %5d K  Lv %6.1f  du* %6.3f  dv* %6.3f  dT %4d  "
                    "iterations %d%s\n",
                    rowName(a.row).c_str(), a.gains.red, a.gains.green, a.gains.blue, a.reading.cct,
                    a.reading.lv, a.reading.deltaUStar, a.reading.deltaVStar, a.temperatureMiss,
                    a.iterations, a.reached ? "" : "  not reached");
      out_ << line;
    }
    // Each caption is paired with its optional gamma, and a gamma that is missing prints no line.
    for (const auto& [caption, gamma] :
         {std::pair{"Gamma", fittedGamma()}, std::pair{"Re-measured gamma", remeasuredGamma()}}) {
      if (!gamma) continue;
      char line[64];
      std::snprintf(line, sizeof line, "%s: %.2f\n", caption, *gamma);
      out_ << line;
    }
  }

  void writeJson(bool completed) {
    JsonWriter json(out_);
    json.beginObject();
    json.booleanField("completed", completed);
    json.key("white");
    json.beginArray();
    for (const AcceptedWhite& a : accepted_) {
      json.beginObject();
      json.stringField("colorSpace", spaceName(a.colorSpace));
      json.stringField("row", rowName(a.row));
      json.key("gains");
      json.beginArray();
      // The gains are written in the order red, green, blue.
      for (int gain : {a.gains.red, a.gains.green, a.gains.blue}) json.number(gain);
      json.endArray();
      json.numberField("T", a.reading.cct);
      json.numberField("Lv", a.reading.lv);
      json.numberField("deltaUStar", a.reading.deltaUStar);
      json.numberField("deltaVStar", a.reading.deltaVStar);
      json.numberField("temperatureMiss", a.temperatureMiss);
      json.numberField("iterations", a.iterations);
      json.booleanField("reached", a.reached);
      json.endObject();
    }
    json.endArray();
    json.numberField("gamma", fittedGamma());
    if (const auto remeasured = remeasuredGamma()) json.numberField("remeasuredGamma", *remeasured);
    json.endObject();
    out_ << '\n';
  }

  const Options& options_;
  Session& s_;
  std::ostream& out_;
  std::ostream& err_;
  ProgressLine& progress_;
  std::vector<AcceptedWhite> accepted_;
  bool unsavedStateTold_ = false;
  Millis runDuration_ = 0;  // from "Calibrate" to the end, on the run's clock
};

}  // namespace

// Help and bad arguments are answered before any connection is made. The prepare step then sets
// the table folder (--out, or the working folder; an error there gives an empty path) and the
// journal file (an empty path when --ti3 is absent) before start-up.
int RunCalibrateCommand(std::span<const std::string_view> args, std::ostream& out,
                        std::ostream& err, bool errIsTerminal) {
  Options options;
  if (auto status = AnswerHelpOrBadArguments(
          args, "calibrate", kUsage, [&] { return parse(args, options); }, out, err))
    return *status;
  ProgressLine progress(err, errIsTerminal);
  return RunConnected(
      options.connection, "calibrate", out, err,
      [&options](CTintraDlg& window) {
        std::error_code error;
        window.lutFolder = options.out.value_or(std::filesystem::current_path(error));
        window.readingJournals().file = options.ti3.value_or(std::filesystem::path());
      },
      [&](Session& session) { return CalibrateRun(options, session, out, err, progress).run(); });
}

// The options live in a shared_ptr, so the returned step keeps them alive after this function
// returns. The connection comes from the caller, and parse also runs its checks and simulated
// defaults on that copy.
StepPreparation PrepareCalibrateStep(std::span<const std::string_view> args,
                                     const ConnectionOptions& connection) {
  auto options = std::make_shared<Options>();
  options->connection = connection;
  if (auto problem = parse(args, *options)) return *problem;
  return SessionStep([options](Session& session, std::ostream& out, std::ostream& err) {
    std::error_code error;
    session.window.lutFolder = options->out.value_or(std::filesystem::current_path(error));
    session.window.readingJournals().file = options->ti3.value_or(std::filesystem::path());
    // In a step the progress line is built as not a terminal.
    ProgressLine progress(err, false);
    return CalibrateRun(*options, session, out, err, progress).run();
  });
}

}  // namespace tintra::cli
