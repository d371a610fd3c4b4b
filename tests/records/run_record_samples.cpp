#include "run_record_samples.h"

namespace tintra {

RunRecord SampleRecord(const std::string& runId, const std::string& serial,
                       const std::string& startedAt, int patches) {
  RunRecord r;
  r.runId = runId;
  r.unit = {serial, "OX3-24", "1.07", "OX3-0001"};
  r.station = "line-2-station-1";
  r.operatorName = "kim";
  r.meter = {"CA-310", "7001234", "none"};
  r.softwareVersion = "0.1.0";
  r.startedAt = startedAt;
  r.endedAt = startedAt.substr(0, 11) + "23:59:59Z";
  r.deviceSeconds = 212.25;
  r.procedure = "verification";
  r.result = "completed";
  r.failure = "none";
  r.reason = "ΔE00 mean 0.41, max 1.12: pass";
  r.settings = {{"colour space", "BT.709"}, {"limits", "1.0/3.0/0.5"}};
  for (int p = 0; p < patches; ++p) {
    r.results.push_back(
        {"patch " + std::to_string(p),
         {{"deltaE", 0.1 * p + 0.3}, {"x", 0.3127}, {"y", 0.329}, {"Y", 100.0 / 3}}});
  }
  r.files = {{"/work/OX3-0001.xlsx", std::string(64, 'a'), 12345}};
  return r;
}

}  // namespace tintra
