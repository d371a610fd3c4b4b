// Saving a report: the dialog, the format the name chooses, and a report that cannot be written.
#include "files/save_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "files/report_page_fixture.h"
#include "files/text_report_writer.h"
#include "platform/text_file.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

// The table fixes which part of a path decides the format. Only the file name after the last
// separator is examined, and ".xls" is matched before ".txt". A name that is nothing but an
// extension gives no format: ".xlsx" has its dot at the first character, while "x.xlsx" is a
// spreadsheet.
TEST(ReportFormatOf, NameChoosesTheFormat) {
  struct Case {
    const char* path;
    std::optional<ReportFormat> format;
  };
  const Case cases[] = {
      {"TX0042.xlsx", ReportFormat::Spreadsheet},
      {"TX0042.xls", ReportFormat::Spreadsheet},
      {"report.xls.txt", ReportFormat::Spreadsheet},  // ".xls" is looked for first
      {"TX0042.txt", ReportFormat::Text},
      {"/home/op/reports.xls/TX0042.txt", ReportFormat::Text},  // folders do not count
      {"/tmp/a.txt.d/TX0042", std::nullopt},
      {".xlsx", std::nullopt},  // not after the first character
      {"x.xlsx", ReportFormat::Spreadsheet},
      {"TX0042.csv", std::nullopt},
      {"TX0042", std::nullopt},
  };
  // Streaming the path into the failure message names the row that failed, since every row shares
  // the one EXPECT.
  for (const Case& c : cases) EXPECT_EQ(ReportFormatOf(c.path), c.format) << c.path;
}

class SaveReportTest : public ReportPages {
 protected:
  // The dialog's answers are replaced by exactly this one answer before each save, so a loop that
  // saves several times gets a fresh answer on each pass. A nullopt answer stands for a cancelled
  // dialog.
  void save(std::optional<std::string> answer) {
    prompts.fileAnswers = {answer};
    SaveReport(report(), prompts);
  }
  // directory_iterator yields names in no fixed order, so a test that expects more than one name
  // sorts them first, as the unwritable-report test does.
  std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // Each test gets its own fresh folder, so the file listings start empty.
  TempDirectory dir;
};

TEST_F(SaveReportTest, AsksWithTheMonitorIdAndBothFormats) {
  // Even a cancelled dialog leaves its request recorded, which is what the checks below inspect.
  save(std::nullopt);
  ASSERT_EQ(prompts.fileRequests.size(), 1u);
  const FileDialogRequest& request = prompts.fileRequests[0];
  EXPECT_EQ(request.kind, FileDialogRequest::Kind::Save);
  EXPECT_EQ(request.proposedName, "TX0042");
  EXPECT_EQ(request.defaultExtension, "xlsx");
  EXPECT_EQ(request.filter, "Save Report (*.xlsx)|*.xlsx|Save Report (*.txt)|*.txt||");
  EXPECT_TRUE(request.confirmOverwrite);
  EXPECT_TRUE(prompts.messages.empty()) << "cancel says nothing";
  EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST_F(SaveReportTest, WritesTheTextAndReplacesAnEarlierFile) {
  const auto path = dir.path() / "TX0042.txt";
  // The earlier content is longer than the new report, so a write that did not truncate the file
  // would leave a tail behind and fail the byte comparison below.
  std::ofstream(path) << "an earlier report that was much longer than this one will be";
  save(path.string());
  EXPECT_TRUE(prompts.messages.empty());
  // The saved bytes are the formatted text report with its line ends turned into CR LF.
  EXPECT_EQ(ReadRegularFile(path, 1 << 20).bytes, ToCrLf(FormatTextReport(report())));
  // A depth of 0 shows that every wait-cursor push made during the save was popped again.
  EXPECT_EQ(prompts.waitCursorDepth, 0);
  // Only the report is left in the folder, so any intermediate file used while writing has been
  // removed.
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"TX0042.txt"});
}

TEST_F(SaveReportTest, ReportThatCannotBeWrittenSaysSoOnceAndLeavesNoFile) {
  // A file where a folder should be stops anyone, root included.
  std::ofstream(dir.path() / "notafolder") << "x";
  const auto readOnly = dir.path() / "kept.txt";
  std::ofstream(readOnly) << "kept";
  std::filesystem::permissions(
      readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  // The four paths fail in different ways. The parent is a regular file for both the text and the
  // workbook format, the parent folder does not exist, or the target cannot be written because of
  // its permissions.
  for (const auto& path :
       {dir.path() / "notafolder" / "TX0042.txt", dir.path() / "notafolder" / "TX0042.xlsx",
        dir.path() / "missing" / "TX0042.xlsx", readOnly}) {
    SCOPED_TRACE(path.string());
    // Messages are cleared on each pass so that the count checks only this save's warning.
    prompts.messages.clear();
    save(path.string());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("could not be written to " + path.string()),
              std::string::npos)
        << prompts.messages[0].text;
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompts.waitCursorDepth, 0);
  }
  // The failed save neither truncated nor replaced the read-only file.
  EXPECT_EQ(ReadRegularFile(readOnly, 100).bytes, "kept");
  std::vector<std::string> left = filesIn(dir.path());
  std::sort(left.begin(), left.end());
  // Only the two files set up by the test remain, so no failed save left a partial or temporary
  // file behind.
  EXPECT_EQ(left, (std::vector<std::string>{"kept.txt", "notafolder"}));
}

// The workbook is built beside its name, not in the temporary folder, and what a save killed
// half-way left there goes at the next save into that folder.
TEST_F(SaveReportTest, WorkbookIsBuiltBesideItsNameAndKilledSavesAreClearedUp) {
  // TMPDIR is pointed at a separate empty folder so the final check can see whether the workbook
  // was built there.
  TempDirectory temporaries;
  const char* previous = std::getenv("TMPDIR");
  const std::string restore = previous ? previous : "";
  ::setenv("TMPDIR", temporaries.path().c_str(), 1);
  // A child that exits at once and is reaped leaves a process id that no longer runs. The stray
  // file below carries that id to stand for what a killed save left behind.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a save that was killed
  const std::string killed = "TX0042.xlsx.tmp-" + std::to_string(child) + "-7";
  std::ofstream(dir.path() / killed) << "PK";
  const auto path = dir.path() / "TX0042.xlsx";
  save(path.string());
  // TMPDIR is restored straight after the save, before any check, so later tests see the
  // environment they started with.
  if (previous)
    ::setenv("TMPDIR", restore.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  EXPECT_TRUE(prompts.messages.empty());
  // An xlsx workbook is a zip archive, and a zip archive begins with the bytes "PK".
  EXPECT_EQ(ReadRegularFile(path, 1 << 24).bytes.substr(0, 2), "PK");
  // Only the workbook remains in the folder: the killed save's leftover was removed by this save.
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"TX0042.xlsx"});
  // Nothing was built in, or left in, the temporary folder.
  EXPECT_TRUE(filesIn(temporaries.path()).empty());
}

TEST_F(SaveReportTest, AnXlsNameIsWrittenAsXlsxAndSaysSo) {
  save((dir.path() / "TX0042.xls").string());
  // The ".xls" name itself is never created; the workbook is written under the ".xlsx" name
  // instead.
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"TX0042.xlsx"});
  EXPECT_EQ(ReadRegularFile(dir.path() / "TX0042.xlsx", 1 << 20).bytes.substr(0, 2), "PK");
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "The report was saved as " +
                                          (dir.path() / "TX0042.xlsx").string() +
                                          ": a workbook's name ends in .xlsx.");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
}

TEST_F(SaveReportTest, NameOfNoKnownFormatIsRefusedWithAMessage) {
  const auto path = dir.path() / "TX0042.csv";
  // The dialog answer ends in ".csv", which ReportFormatOf maps to no format.
  save(path.string());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_NE(prompts.messages[0].text.find(".xlsx"), std::string::npos);
  // The refusal happens before anything is written, so no file appears at the refused name.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tintra
