#include "cli/records_command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/json_writer.h"
#include "cli/records_options.h"
#include "platform/device_text.h"
#include "records/record_tables.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli records list [--serial S] [--monitor ID] [--since DATE] [--json|--csv]\n"
    "                               [--records CONNECTION]\n"
    "       tintra-cli records show RUN [--json] [--records CONNECTION]\n"
    "       tintra-cli records push [--records CONNECTION]\n"
    "list prints the recorded runs, oldest first: of the unit with serial number S, of the\n"
    "monitor whose calibration ID is ID, started on or after DATE (YYYY-MM-DD, or\n"
    "YYYY-MM-DDTHH:MM:SSZ in UTC); as text, one JSON array, or CSV with a header line. show "
    "prints\n"
    "one run whole (RUN: its id, or the id's unambiguous beginning): unit, station, operator,\n"
    "meter, times, outcome, settings, per-row results and the files it wrote with their SHA-256.\n"
    "push sends the records the server has not had yet. With a server, list and show read the\n"
    "server (the whole line); when it cannot be reached they read this station's file and say so.\n"
    "Exit status 0, 1 when the records cannot be read (push: when records still wait), 2 for bad\n"
    "arguments.\n";

enum class Format { Text, Json, Csv };

struct Options {
  std::string action;
  std::string runId;
  RecordFilter filter;
  Format format = Format::Text;
  RecordsOptions records;
};

// YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ, digits where digits belong.
bool isRecordTime(std::string_view text) {
  constexpr std::string_view kDate = "0000-00-00";
  constexpr std::string_view kTime = "0000-00-00T00:00:00Z";
  if (text.size() != kDate.size() && text.size() != kTime.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (kTime[i] == '0' ? !digit : text[i] != kTime[i]) return false;
  }
  return true;
}

std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  if (args.empty()) return std::string("records needs list, show or push");
  options.action = std::string(args[0]);
  if (options.action != "list" && options.action != "show" && options.action != "push")
    return "records: list, show or push, not '" + options.action + "'";
  const bool listing = options.action == "list";
  OptionTable table;
  AddRecordsOptions(table, options.records);
  if (options.action != "push") {
    table.flag("--json", [&options] { options.format = Format::Json; });
  }
  if (listing) {
    table.flag("--csv", [&options] { options.format = Format::Csv; })
        .value("--serial", NonEmptyText([&](std::string_view v) { options.filter.serial = v; }))
        .value("--monitor", NonEmptyText([&](std::string_view v) { options.filter.monitorId = v; }))
        .value("--since",
               [&](std::string_view option, std::string_view value) -> std::optional<std::string> {
                 if (!isRecordTime(value))
                   return std::string(option) + ": YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ, not '" +
                          PrintableText(value) + "'";
                 options.filter.since = std::string(value);
                 return std::nullopt;
               });
  }
  if (options.action == "show") {
    table.positional([&options](std::string_view run) -> std::optional<std::string> {
      if (!options.runId.empty())
        return "records show takes one run, not also '" + PrintableText(run) + "'";
      options.runId = std::string(run);
      std::transform(options.runId.begin(), options.runId.end(), options.runId.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return std::nullopt;
    });
  }
  if (auto problem = table.parse(args.subspan(1))) return problem;
  if (options.action == "show" && options.runId.empty())
    return std::string("records show needs a run");
  return std::nullopt;
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string verdictOf(const RunRecord& r) {
  std::string verdict = r.result;
  if (r.failure != "none" && !r.failure.empty()) verdict += " (" + r.failure + ")";
  if (!r.reason.empty()) verdict += ": " + r.reason;
  return verdict;
}

std::string orDash(const std::string& text) {
  return text.empty() ? "-" : text;
}

void listText(const std::vector<RunRecord>& runs, std::ostream& out) {
  std::array<std::size_t, 5> widths{};
  const auto columns = [](const RunRecord& r) {
    return std::array<std::string, 5>{r.runId, r.startedAt, orDash(r.unit.serial),
                                      orDash(r.unit.calibrationId), r.procedure};
  };
  for (const RunRecord& r : runs) {
    const auto cells = columns(r);
    for (std::size_t c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], cells[c].size());
  }
  for (const RunRecord& r : runs) {
    const auto cells = columns(r);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      out << cells[c] << std::string(widths[c] - cells[c].size() + 2, ' ');
    }
    out << PrintableText(verdictOf(r)) << '\n';
  }
}

// The run's own fields, as JSON members or CSV cells.
std::vector<std::pair<std::string_view, std::string>> runFields(const RunRecord& r) {
  return {{"runId", r.runId},
          {"serial", r.unit.serial},
          {"monitorModel", r.unit.model},
          {"monitorVersion", r.unit.version},
          {"calibrationId", r.unit.calibrationId},
          {"station", r.station},
          {"operator", r.operatorName},
          {"meterModel", r.meter.model},
          {"meterSerial", r.meter.serial},
          {"meterCorrection", r.meter.correction},
          {"softwareVersion", r.softwareVersion},
          {"startedAt", r.startedAt},
          {"endedAt", r.endedAt},
          {"procedure", r.procedure},
          {"result", r.result},
          {"failure", r.failure},
          {"reason", r.reason}};
}

void writeRunFields(JsonWriter& json, const RunRecord& r) {
  for (const auto& [name, value] : runFields(r)) json.stringField(name, value);
  json.numberField("deviceSeconds", r.deviceSeconds);
}

void listCsv(const std::vector<RunRecord>& runs, std::ostream& out) {
  const RunRecord header;
  std::string line;
  for (const auto& [name, value] : runFields(header)) line += std::string(name) + ",";
  out << line << "deviceSeconds\r\n";
  for (const RunRecord& r : runs) {
    line.clear();
    for (const auto& [name, value] : runFields(r)) line += csvField(value) + ",";
    out << line << (r.deviceSeconds ? std::to_string(*r.deviceSeconds) : "") << "\r\n";
  }
}

void listJson(const std::vector<RunRecord>& runs, std::ostream& out) {
  JsonWriter json(out);
  json.beginArray();
  for (const RunRecord& r : runs) {
    json.beginObject();
    writeRunFields(json, r);
    json.endObject();
  }
  json.endArray();
  out << '\n';
}

void showText(const RunRecord& r, std::ostream& out) {
  const RecordedUnit& u = r.unit;
  out << "run: " << r.runId << '\n'
      << "unit: serial " << orDash(u.serial) << ", model " << orDash(u.model) << ", version "
      << orDash(u.version) << ", calibration ID " << orDash(u.calibrationId) << '\n'
      << "station: " << r.station << '\n'
      << "operator: " << r.operatorName << '\n'
      << "meter: " << orDash(r.meter.model) << ", serial " << orDash(r.meter.serial)
      << ", correction " << orDash(r.meter.correction) << '\n'
      << "software: " << r.softwareVersion << '\n'
      << "started: " << r.startedAt << '\n'
      << "ended: " << r.endedAt << '\n';
  if (r.deviceSeconds) out << "device time: " << *r.deviceSeconds << " s\n";
  out << "procedure: " << r.procedure << '\n' << "outcome: " << PrintableText(verdictOf(r)) << '\n';
  if (!r.settings.empty()) out << "settings:\n";
  for (const auto& [name, value] : r.settings) out << "  " << name << ": " << value << '\n';
  if (!r.results.empty()) out << "results:\n";
  for (const RecordedResult& row : r.results) {
    out << "  " << row.item << ':';
    for (const auto& [quantity, value] : row.values) out << ' ' << quantity << ' ' << value;
    out << '\n';
  }
  if (!r.files.empty()) out << "files:\n";
  for (const RecordedFile& file : r.files)
    out << "  " << file.sha256 << "  " << file.size << "  " << file.path << '\n';
}

void showJson(const RunRecord& r, std::ostream& out) {
  JsonWriter json(out);
  json.beginObject();
  writeRunFields(json, r);
  json.key("settings");
  json.beginObject();
  for (const auto& [name, value] : r.settings) json.stringField(name, value);
  json.endObject();
  json.key("results");
  json.beginArray();
  for (const RecordedResult& row : r.results) {
    json.beginObject();
    json.stringField("item", row.item);
    for (const auto& [quantity, value] : row.values) json.numberField(quantity, value);
    json.endObject();
  }
  json.endArray();
  json.key("files");
  json.beginArray();
  for (const RecordedFile& file : r.files) {
    json.beginObject();
    json.stringField("path", file.path);
    json.stringField("sha256", file.sha256);
    json.numberField("size", static_cast<double>(file.size));
    json.endObject();
  }
  json.endArray();
  json.endObject();
  out << '\n';
}

// The server when there is one and it answers; else the station's file, said on `err`.
SqlDatabase& readable(RecordBook& book, std::ostream& err) {
  if (!book.hasServer()) return book.local();
  auto server = book.server();
  if (auto* database = std::get_if<SqlDatabase*>(&server)) return **database;
  err << "tintra-cli records: " << std::get<std::string>(server)
      << "; reading this station's records only\n";
  return book.local();
}

int push(RecordBook& book, std::ostream& out, std::ostream& err) {
  if (!book.hasServer()) {
    err << "tintra-cli records push: no records server (--records or Station.ini's Server=)\n";
    return 1;
  }
  const OutboxPush pushed = book.push();
  out << pushed.sent << " sent, " << pushed.already << " already on the server, " << pushed.waiting
      << " waiting\n";
  if (pushed.problem) err << "tintra-cli records push: " << *pushed.problem << '\n';
  return pushed.waiting == 0 && !pushed.problem ? 0 : 1;
}

}  // namespace

int RunRecordsCommand(std::span<const std::string_view> args, std::ostream& out,
                      std::ostream& err) {
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    out << kUsage << kRecordsUsage;
    return 0;
  }
  Options options;
  if (auto problem = parse(args, options)) {
    err << "tintra-cli records: " << *problem << '\n';
    return 2;
  }
  std::error_code error;
  auto opened = OpenStationRecords(options.records, std::filesystem::current_path(error));
  if (auto* problem = std::get_if<std::string>(&opened)) {
    err << "tintra-cli records: " << *problem << '\n';
    return 1;
  }
  RecordBook& book = *std::get<StationRecords>(opened).book;
  if (options.action == "push") return push(book, out, err);
  SqlDatabase& database = readable(book, err);
  if (options.action == "list") {
    auto listed = ListRecords(database, options.filter);
    if (auto* problem = std::get_if<std::string>(&listed)) {
      err << "tintra-cli records: " << *problem << '\n';
      return 1;
    }
    const auto& runs = std::get<std::vector<RunRecord>>(listed);
    if (options.format == Format::Json) {
      listJson(runs, out);
    } else if (options.format == Format::Csv) {
      listCsv(runs, out);
    } else {
      listText(runs, out);
    }
    return 0;
  }
  auto found = FindRecord(database, options.runId);
  if (auto* problem = std::get_if<std::string>(&found)) {
    err << "tintra-cli records show: " << *problem << '\n';
    return 1;
  }
  const auto& record = std::get<std::optional<RunRecord>>(found);
  if (!record) {
    err << "tintra-cli records show: no run '" << PrintableText(options.runId) << "'\n";
    return 1;
  }
  if (options.format == Format::Json) {
    showJson(*record, out);
  } else {
    showText(*record, out);
  }
  return 0;
}

}  // namespace tintra::cli
