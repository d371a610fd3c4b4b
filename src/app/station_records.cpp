// The window's part in the station's records: the History of the connected monitor's runs,
// found by its calibration ID with how each ended, and the Setup page's records server.
#include "app/tintra_dlg.h"
#include "pages/setup_ids.h"

namespace tintra {
namespace {

std::string trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

}  // namespace

void CTintraDlg::ShowHistory() {
  if (!history_) {
    created(history_.emplace(MakeHistory()));
    history_->controls().get<Button>(dialog_ids::kOk).onClick = [this] { history_->close(); };
  }
  ControlSet& c = history_->controls();
  ListView& list = c.get<ListView>(dialog_ids::kHistoryRuns);
  Edit& source = c.get<Edit>(dialog_ids::kHistorySource);
  list.clearRows();
  if (!monitorConnected() || MonitorId.empty()) {
    source.setText("No monitor with a calibration ID is connected.");
  } else if (auto read = recorder_.runsOfMonitor(MonitorId);
             auto* problem = std::get_if<std::string>(&read)) {
    source.setText("The records cannot be read: " + *problem);
  } else {
    const RunRecorder::Runs& found = std::get<RunRecorder::Runs>(read);
    source.setText("Calibration ID " + MonitorId + ": " + std::to_string(found.runs.size()) +
                   (found.runs.size() == 1 ? " run" : " runs") + " in " + found.source);
    for (const RunRecord& run : found.runs) {
      const int row = list.addRow(run.startedAt);
      list.setItemText(row, 1, run.procedure);
      list.setItemText(row, 2,
                       run.failure == "none" ? run.result : run.result + " (" + run.failure + ")");
      list.setItemText(row, 3, run.reason);
    }
  }
  history_->show();
}

void CTintraDlg::OnRecordsServerEnter() {
  Edit& box = setup_->controls().get<Edit>(setup::kRecordsServer);
  const std::string typed = trimmed(box.text());
  // Unchanged as shown: a password hidden in the box stays as Station.ini has it.
  if (typed == recorder_.shownServer()) return;
  if (auto problem = recorder_.storeServer(typed)) {
    env_.prompts.showMessage({"The records server was not changed: " + *problem, "Records",
                              MessageButtons::Ok, MessageIcon::Warning});
  } else {
    log_.LogLine(kLogSystem, typed.empty()
                                 ? "Runs are recorded on this station only"
                                 : "Runs are recorded on the server " + recorder_.shownServer());
  }
  box.setText(recorder_.shownServer());
}

}  // namespace tintra
