#include "cli/match_command.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/file_arguments.h"
#include "cli/json_writer.h"
#include "cli/match_pass_reading.h"
#include "files/reading_journal.h"
#include "measurement/match_patch_pass.h"
#include "measurement/meter_matching.h"
#include "platform/device_text.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli match [--display KIND] [--folder DIR] [--reference-model MODEL]\n"
    "                        [--reference PORT] [--json] CONNECTION\n"
    "Matches the field meter (CONNECTION's meter model) to the reference meter: white, red,\n"
    "green, blue, cyan, magenta and yellow at full drive in the panel's native colour space,\n"
    "read with the reference and then with the field meter; the 3 x 3 matrix from the field\n"
    "meter's XYZ to the reference's is fitted by least squares with the white kept exact and\n"
    "written as MODEL[_SERIAL]_KIND.ccmx into DIR (the current folder). --display names the kind\n"
    "of panel (standard). Prints each patch's xy error before and after the matrix, or with\n"
    "--json one JSON document. Progress goes to stderr. Exit status 0 when the file was written,\n"
    "1 when a pass or the fit fails or the file cannot be written, 2 for bad arguments.\n";

struct Options {
  ConnectionOptions connection;
  ConnectionOptions referenceFirst;
  MeterPair meters;
  std::string displayKind = "standard";
  std::optional<std::filesystem::path> folder;
  bool json = false;
};

std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  OptionTable table;
  AddConnectionOptions(table, options.connection);
  AddMeterPairOptions(table, options.meters);
  table.flag("--json", options.json)
      .value("--display",
             NonEmptyText([&options](std::string_view kind) { options.displayKind = kind; }))
      .value("--folder", FileName(options.folder));
  if (auto problem = table.parse(args)) return problem;
  std::error_code error;
  if (options.folder && !std::filesystem::is_directory(*options.folder, error))
    return "--folder: no folder '" + options.folder->string() + "'";
  return CheckMeterPair(options.meters, options.connection, options.referenceFirst);
}

class Match {
 public:
  Match(const Options& options, Session& session, std::ostream& out, std::ostream& err,
        ProgressLine& progress)
      : options_(options), s_(session), out_(out), err_(err), progress_(progress) {}

  int run() {
    const auto passes =
        ReadBothMeters(s_, options_.meters, options_.connection, "match", err_, progress_);
    if (!passes) return 1;
    const MeterType field = *options_.connection.model;
    const MatchingSubjects subjects{field, s_.window.connectedMeterSerial(),
                                    std::string(MeterTypeName(options_.meters.reference)),
                                    options_.displayKind, ReadingJournalCreatedTime()};
    const MatchingFit fit = FitMeterMatching(passes->reference, passes->field, subjects);
    if (!fit.result) {
      err_ << "tintra-cli match: " << fit.problem << '\n';
      return 1;
    }
    const auto path = options_.folder.value_or(".") /
                      CcmxFileName(field, subjects.fieldSerial, subjects.displayKind);
    if (!WriteCcmxFile(path, fit.result->file)) {
      err_ << "tintra-cli match: cannot write the file " << PrintableText(path.string()) << '\n';
      return 1;
    }
    s_.window.log().LogLine(kMatchMeter, "Meter matching: " + fit.result->file.description +
                                             ", saved as " + path.string());
    if (options_.json) {
      writeJson(*fit.result, path);
    } else {
      writeText(*fit.result, path);
    }
    return 0;
  }

 private:
  void writeText(const MatchingResult& result, const std::filesystem::path& path) {
    out_ << result.file.description << '\n';
    for (std::size_t i = 0; i < result.errors.size(); ++i) {
      char line[120];
      std::snprintf(line, sizeof line, "  %-8.*s Δxy before %.4f  after %.4f\n",
                    static_cast<int>(MatchPatches()[i].name.size()), MatchPatches()[i].name.data(),
                    result.errors[i].before, result.errors[i].after);
      out_ << line;
    }
    out_ << "Matrix:\n";
    for (const Vector3& row : result.file.matrix) {
      char line[120];
      std::snprintf(line, sizeof line, "  %.6f %.6f %.6f\n", row[0], row[1], row[2]);
      out_ << line;
    }
    out_ << "Saved as " << PrintableText(path.string()) << '\n';
  }

  void writeJson(const MatchingResult& result, const std::filesystem::path& path) {
    JsonWriter json(out_);
    json.beginObject();
    json.stringField("meter", result.file.instrument);
    json.stringField("serial", result.file.serial);
    json.stringField("reference", result.file.reference);
    json.stringField("display", result.file.display);
    json.stringField("file", path.string());
    json.key("matrix");
    json.beginArray();
    for (const Vector3& row : result.file.matrix) {
      json.beginArray();
      for (const double value : row) json.number(value);
      json.endArray();
    }
    json.endArray();
    json.key("patches");
    json.beginArray();
    for (std::size_t i = 0; i < result.errors.size(); ++i) {
      json.beginObject();
      json.stringField("name", MatchPatches()[i].name);
      json.numberField("before", result.errors[i].before);
      json.numberField("after", result.errors[i].after);
      json.endObject();
    }
    json.endArray();
    json.endObject();
    out_ << '\n';
  }

  const Options& options_;
  Session& s_;
  std::ostream& out_;
  std::ostream& err_;
  ProgressLine& progress_;
};

}  // namespace

int RunMatchCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    bool errIsTerminal) {
  Options options;
  if (auto status = AnswerHelpOrBadArguments(
          args, "match", std::string(kUsage) + kMeterPairUsage,
          [&] { return parse(args, options); }, out, err))
    return *status;
  ProgressLine progress(err, errIsTerminal);
  return RunConnected(
      options.referenceFirst, "match", out, err, [](CTintraDlg&) {},
      [&](Session& session) { return Match(options, session, out, err, progress).run(); });
}

}  // namespace tintra::cli
