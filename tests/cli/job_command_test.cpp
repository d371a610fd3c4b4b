/*
 * Runs the job command in-process, reading a recipe from a temporary folder that is made the
 * current directory for each test. The job() helper writes the recipe and passes it as the first
 * argument, and it feeds a string as standard input, which is where the scanner line comes from.
 * After a run, recordsOf reopens the records file in that folder to read each run of a serial in
 * full, and pdfText reads the certificate through pdftotext. Together they check the verdict, the
 * stored records, the reports, and refusals made before anything is sent.
 */
#include "cli/job_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "records/record_book.h"
#include "records/record_tables.h"
#include "support/cli_run.h"
#include "support/temp_directory.h"

namespace tintra::cli {
namespace {

// A station's working folder, made the current one while the test runs, with the recipe in it.
class JobCommandTest : public ::testing::Test {
 protected:
  // The previous directory is saved first so that TearDown can go back to it. Relative paths in
  // the recipe, such as reports/ and BT709.cube, then land in the temporary folder.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  Outcome job(const std::string& recipe, std::vector<std::string> args,
              const std::string& input = "") {
    // trunc replaces any earlier recipe, so each call runs only the recipe it is given.
    std::ofstream(dir_.path() / "recipe.toml", std::ios::trunc) << recipe;
    args.insert(args.begin(), "recipe.toml");
    std::istringstream in(input);
    // The lambda holds `in` by reference. This is safe because `in` stays alive until RunCommand
    // returns.
    return RunCommand(args, [&in](std::span<const std::string_view> a, std::ostream& out,
                                  std::ostream& err) { return RunJobCommand(a, in, out, err); });
  }

  // The text of a PDF file as pdftotext reads it, its blanks between words made single.
  static std::string pdfText(const std::filesystem::path& file) {
    // "-" makes pdftotext write to stdout, and -layout keeps each line's words in reading order.
    const std::string command = "pdftotext -q -layout '" + file.string() + "' -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string text;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
      text.append(buffer, n);
    std::string single;
    for (char c : text) {
      // A space or newline that follows a space is dropped, and a newline is kept as a space. For
      // example, "a  b\nc" becomes "a b c". Form feeds are left as they are.
      if ((c == ' ' || c == '\n') && !single.empty() && (single.back() == ' ')) continue;
      single += c == '\n' ? ' ' : c;
    }
    return single;
  }

  // Returns an empty list if the book cannot be opened or listed. Each listed run is looked up
  // again by its runId, and the found record is kept.
  std::vector<RunRecord> recordsOf(const std::string& serial) {
    auto opened = RecordBook::Open(dir_.path() / kRecordsFileName, "");
    if (!std::holds_alternative<std::unique_ptr<RecordBook>>(opened)) return {};
    RecordBook& book = *std::get<std::unique_ptr<RecordBook>>(opened);
    auto listed = ListRecords(book.local(), {serial, "", ""});
    if (!std::holds_alternative<std::vector<RunRecord>>(listed)) return {};
    std::vector<RunRecord> whole;
    for (const RunRecord& r : std::get<std::vector<RunRecord>>(listed)) {
      // Dereferencing assumes that every listed runId is found again.
      whole.push_back(*std::get<std::optional<RunRecord>>(FindRecord(book.local(), r.runId)));
    }
    return whole;
  }

  TempDirectory dir_;
  std::filesystem::path previous_;
};

constexpr const char* kLineRecipe = R"([job]
name = "OX3 line"
report = "reports/{serial}_{date}.xlsx"
certificate = "reports/{serial}.pdf"

[[step]]
kind = "warm-up"
limit = 30

[[step]]
kind = "white"
rows = ["6500K"]

[[step]]
kind = "gamma"
steps = 32

[[step]]
kind = "quick-lut"
spaces = ["BT.709"]
refine = true

[[step]]
kind = "verify"
space = "BT.709"
lut = "BT709.cube"
fail_grey = 1.0
warn_mean = 0.01
)";

TEST_F(JobCommandTest, AWarmUnitGoesThroughTheRecipeWithItsRunsRecordedUnderItsSerial) {
  // The serial is read from the input line, and the trailing "\r\n" must not become part of it.
  const Outcome run = job(kLineRecipe, {"--simulate", "--panel", "warm"}, "SN-0042\r\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "PASS with warnings\n") << run.err;
  EXPECT_NE(run.err.find("job: verify: mean ΔE00 "), std::string::npos) << run.err;
  const std::vector<RunRecord> runs = recordsOf("SN-0042");
  std::vector<std::string> procedures;
  for (const RunRecord& r : runs) procedures.push_back(r.procedure + " " + r.result);
  EXPECT_EQ(procedures, (std::vector<std::string>{
                            "warm-up check completed", "calibration completed",
                            "calibration completed", "quick LUT completed", "refinement completed",
                            "verification completed", "verification completed"}));
  // There are seven records from five steps: two from the white and gamma calibrations, two from
  // quick-lut with refinement, and two from verify. Index 3 is the quick LUT and index 6 is the
  // last verification.
  ASSERT_EQ(runs.size(), 7u);
  const auto cube =
      std::find_if(runs[3].files.begin(), runs[3].files.end(),
                   [](const RecordedFile& f) { return f.path.ends_with("BT709.cube"); });
  ASSERT_NE(cube, runs[3].files.end());
  // A SHA-256 digest written in hexadecimal is 64 characters long.
  EXPECT_EQ(cube->sha256.size(), 64u);
  EXPECT_EQ(runs[6].results.size(), 48u);
  bool reportWritten = false;
  // directory_iterator throws, and so fails the test, if the job made no reports folder. The
  // report name begins with the serial and "_", as in the recipe's {serial}_{date}.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "reports"))
    reportWritten = reportWritten || entry.path().filename().string().starts_with("SN-0042_");
  EXPECT_TRUE(reportWritten);
  // The certificate as a reader of PDF finds it: one page with the unit's facts and verdict.
  const std::string certificate = pdfText(dir_.path() / "reports" / "SN-0042.pdf");
  // pdftotext ends each page with a form feed, so a count of one means a single page.
  EXPECT_EQ(std::count(certificate.begin(), certificate.end(), '\f'), 1) << certificate;
  for (const std::string& said : std::vector<std::string>{
           "Calibration certificate", "Serial number SN-0042", "Station " + runs[4].station,
           std::string("Monitor ZNK24-OX3 (ZNK24-OX3 V2.14 (sim))"), std::string("Meter CA-310"),
           std::string("Correction none"), std::string("White point x 0.3"),
           std::string("Gamma 2."), std::string("Verification BT.709 through the LUT BT709.cube"),
           std::string("Mean ΔE00 0."), std::string("Verification result PASS"),
           std::string("Verdict: PASS with warnings")}) {
    EXPECT_NE(certificate.find(said), std::string::npos) << said << " in\n" << certificate;
  }
}

TEST_F(JobCommandTest, AFailedStepEndsTheJobWithItsReason) {
  // A fail_mean of 0.0001 makes the verify step fail, and the gamma step after it must then be
  // skipped.
  const Outcome run =
      job("[[step]]\nkind = \"verify\"\nfail_mean = 0.0001\n[[step]]\nkind = "
          "\"gamma\"\n",
          {"--simulate", "--panel", "warm", "--serial", "SN-7"});
  EXPECT_EQ(run.status, 1) << run.err;
  // The failure reason goes to stdout after "FAIL: ", with exit status 1.
  EXPECT_EQ(run.out.rfind("FAIL: verify: mean ΔE00 ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find(" above 0.00"), std::string::npos) << run.out;
  EXPECT_EQ(recordsOf("SN-7").size(), 1u);  // the gamma step never ran
}

TEST_F(JobCommandTest, ABadRecipeIsRefusedBeforeAnythingIsSentWithItsLine) {
  struct Case {
    std::string recipe;
    std::string err;
  };
  // Each message names recipe.toml and the line it blames. Setting errors point to the line of the
  // setting, while some step errors point to the step's [[step]] line.
  for (const Case& c : std::vector<Case>{
           {"[[step]]\nkind = \"paint\"\n",
            "tintra-cli job: recipe.toml:1: no step kind 'paint' (warm-up, white, gamma, "
            "quick-lut, "
            "lut, verify, uniformity, copy)\n"},
           {"[[step]]\nkind = \"white\"\nrows = [\"6500K\"]\nluminance = 100\n",
            "tintra-cli job: recipe.toml:4: a white step: --luminance wants 120 or 400, not "
            "'100'\n"},
           {"[[step]]\nkind = \"gamma\"\ncolour = 1\n",
            "tintra-cli job: recipe.toml:3: a gamma step has no setting 'colour' (steps, "
            "target_gamma, luminance, regamma, keep_going)\n"},
           {"[[step]]\nkind = \"verify\"\nwarn_max = 4\n",
            "tintra-cli job: recipe.toml:1: warn_max above fail_max\n"},
           {"[job]\nreport = \"{serial}.pdf\"\n[[step]]\nkind = \"gamma\"\n",
            "tintra-cli job: recipe.toml:2: report: the name must end in .xlsx (a workbook) or "
            ".txt (text)\n"},
           {"[job]\ncertificate = \"{serial}.txt\"\n[[step]]\nkind = \"gamma\"\n",
            "tintra-cli job: recipe.toml:2: certificate: a PDF file's name ends in .pdf\n"},
           {"[[step]\n",
            "tintra-cli job: recipe.toml:1: Error while parsing table header: "
            "expected ']', saw '\\n'\n"},
       }) {
    // --serial is given, so the recipe alone decides each refusal.
    const Outcome run = job(c.recipe, {"--simulate", "--serial", "SN-1"});
    EXPECT_EQ(run.status, 2) << c.recipe;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // No records file exists after the refusals, so nothing was recorded.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / kRecordsFileName));
}

TEST_F(JobCommandTest, TheSerialComesFromTheScannerLineAndMustNameAUnit) {
  // Without --serial, the serial comes from the first input line. Empty input gives "no serial
  // number", and a path-like line is refused as a serial.
  for (const auto& [input, err] :
       {std::pair{"", "tintra-cli job: no serial number\n"},
        std::pair{"../etc\n", "tintra-cli job: not a serial number: '../etc'\n"}}) {
    const Outcome run = job("[[step]]\nkind = \"gamma\"\n", {"--simulate"}, input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, err);
  }
}

}  // namespace
}  // namespace tintra::cli
