// tintra-cli: the headless front end.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/cal2_command.h"
#include "cli/calibrate_command.h"
#include "cli/color_command.h"
#include "cli/copy_data_command.h"
#include "cli/graph_command.h"
#include "cli/job_command.h"
#include "cli/match_command.h"
#include "cli/measure_command.h"
#include "cli/measure_run_command.h"
#include "cli/meter_check_command.h"
#include "cli/ports_command.h"
#include "cli/records_command.h"
#include "cli/refine_command.h"
#include "cli/uniformity_command.h"
#include "cli/verify_command.h"
#include "cli/warm_up_command.h"
#include "version.h"

namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli <command> [options]\n"
    "\n"
    "Commands:\n"
    "  cal2         what a calibration data file loads: show FILE [--json], check FILE\n"
    "  color        colorimetry calculator: xy, xyz, cct, level (try: color --help)\n"
    "  copy-data    copy a calibration data file into the monitor (try: copy-data --help)\n"
    "  graph        points on a gamma view or chromaticity chart as PNG (try: graph --help)\n"
    "  job          one unit through a recipe's steps, one verdict (try: job --help)\n"
    "  measure      connect, print the log and readings, disconnect (try: measure --help)\n"
    "  measure-run  a gamma, colour and colour-temperature run (try: measure-run --help)\n"
    "  verify       ΔE2000 of a patch set, on the monitor or through a LUT (try: verify --help)\n"
    "  calibrate    white-point and gamma calibration (try: calibrate --help)\n"
    "  refine       a .cube table corrected from readings through it (try: refine --help)\n"
    "  uniformity   the screen's uniformity at nine probe positions (try: uniformity --help)\n"
    "  match        a field meter matched to the reference, saved as CCMX (try: match --help)\n"
    "  meter-check  a field meter's drift from the reference and its matrix (try: meter-check "
    "--help)\n"
    "  ports        the serial ports the program offers [--port PATH]...\n"
    "  records      the recorded runs: list, show RUN, push (try: records --help)\n"
    "  warm-up      whether the panel has stopped drifting (try: warm-up --help)\n"
    "\n"
    "Options:\n"
    "  --help       show this text\n"
    "  --version    show the program version\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "--help";
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("tintra-cli %d.%d.%d\n", tintra::version::kMajor, tintra::version::kMinor,
                tintra::version::kPatch);
    return 0;
  }
  const std::vector<std::string_view> args(argv + std::min(argc, 2), argv + argc);
  if (command == "cal2") return tintra::cli::RunCal2Command(args, std::cout, std::cerr);
  if (command == "calibrate")
    return tintra::cli::RunCalibrateCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO));
  if (command == "color") return tintra::cli::RunColorCommand(args, std::cout, std::cerr);
  if (command == "copy-data") return tintra::cli::RunCopyDataCommand(args, std::cout, std::cerr);
  if (command == "graph") return tintra::cli::RunGraphCommand(args, std::cout, std::cerr);
  if (command == "job") return tintra::cli::RunJobCommand(args, std::cin, std::cout, std::cerr);
  if (command == "measure") return tintra::cli::RunMeasureCommand(args, std::cout, std::cerr);
  if (command == "verify")
    return tintra::cli::RunVerifyCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO));
  if (command == "measure-run")
    return tintra::cli::RunMeasureRunCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO));
  if (command == "refine")
    return tintra::cli::RunRefineCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO));
  if (command == "match")
    return tintra::cli::RunMatchCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO));
  if (command == "meter-check")
    return tintra::cli::RunMeterCheckCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO));
  if (command == "ports") return tintra::cli::RunPortsCommand(args, std::cout, std::cerr);
  if (command == "records") return tintra::cli::RunRecordsCommand(args, std::cout, std::cerr);
  if (command == "uniformity")
    return tintra::cli::RunUniformityCommand(args, std::cin, std::cout, std::cerr,
                                             ::isatty(STDERR_FILENO));
  if (command == "warm-up")
    return tintra::cli::RunWarmUpCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO));
  std::fprintf(stderr, "tintra-cli: unknown command '%.*s' (try --help)\n",
               static_cast<int>(command.size()), command.data());
  return 2;
}
