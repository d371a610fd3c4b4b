#include "calibration/color_space_resume.h"

#include <cstdio>

#include "color/color_space.h"
#include "files/cube_file_reader.h"
#include "platform/text_file.h"

namespace tintra {
namespace {

std::string spaceName(int standard) {
  return std::string(ColorSpaceName(ColorSpaceOf(static_cast<ColorStandard>(standard))));
}

std::string spaceList(std::uint8_t mask) {
  std::string names;
  for (int k = 0; k < kColorStandardCount; ++k) {
    if (!(mask & (1u << k))) continue;
    if (!names.empty()) names += ", ";
    names += spaceName(k);
  }
  return names;
}

// What stands at `path` when it is not a file that can be read: "a folder", "a FIFO" ...
std::optional<std::string> notAFile(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status link = fs::symlink_status(path, error);
  if (error || !fs::exists(link)) return std::nullopt;
  const fs::file_status target = fs::status(path, error);
  if (!fs::exists(target)) return "a symbolic link to nothing";
  switch (target.type()) {
    case fs::file_type::regular:
      return std::nullopt;
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a FIFO";
    default:
      return "a device or socket";
  }
}

// A run saved at a later colour space goes on from there: the tables of the colour spaces before
// it must be there, whole, or the run would end without them.
std::optional<std::string> missingEarlierTable(const std::filesystem::path& folder,
                                               const ColorSpaceRunState& state) {
  for (int k = 0; k < state.standard; ++k) {
    if (!(state.colorSpaceMask & (1u << k))) continue;
    const auto table = folder / (LutBaseName(static_cast<ColorStandard>(k)) + ".cube");
    const CubeFileRead read = ReadCubeFileAt(table);
    if (read.table && read.table->size == kCubeSize) continue;
    return "The saved colour-space calibration goes on with " + spaceName(state.standard) +
           ", but the " + spaceName(k) + " table it made before cannot be used: " +
           (read.table ? "\"" + table.string() + "\" is not a 17-point table." : read.problem) +
           " Start the run over.";
  }
  return std::nullopt;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

ColorSpaceRunState RunStateAt(const RunIdentity& run, int standard, int nextNode,
                              const ColorSpaceLut& lut) {
  ColorSpaceRunState state{std::string(run.monitorId),
                           run.colorSpaceMask,
                           run.targetLuminance,
                           run.targetGamma,
                           standard,
                           {}};
  state.entries.assign(lut.begin(), lut.begin() + nextNode);
  return state;
}

std::optional<std::string> ResumeMismatch(const ColorSpaceRunState& state, const RunIdentity& run) {
  const std::string saved = "The saved colour-space calibration ";
  if (state.monitorId != run.monitorId)
    return saved + "is of monitor \"" + state.monitorId + "\", not of \"" +
           std::string(run.monitorId) + "\".";
  if (state.colorSpaceMask != run.colorSpaceMask)
    return saved + "is of " + spaceList(state.colorSpaceMask) + ", not of " +
           spaceList(run.colorSpaceMask) + ".";
  if (state.targetLuminance != run.targetLuminance)
    return saved + "aims at " + std::to_string(state.targetLuminance) + " cd/m², not at " +
           std::to_string(run.targetLuminance) + " cd/m².";
  if (state.targetGamma != run.targetGamma)
    return saved + "ends with gamma " + number(state.targetGamma) + ", not with gamma " +
           number(run.targetGamma) + ".";
  return std::nullopt;
}

std::variant<ColorSpaceRunState, std::string> ResumableRun(const std::filesystem::path& folder,
                                                           const RunIdentity& run) {
  const auto path = folder / kRunStateFileName;
  if (const auto kind = notAFile(path))
    return "The saved colour-space calibration \"" + path.string() + "\" is " + *kind +
           ", not a file.";
  const auto read = ReadRunStateAt(path);
  if (!read) {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
      return "The saved colour-space calibration \"" + path.string() + "\" cannot be opened.";
    return "There is no saved colour-space calibration in \"" + folder.string() + "\".";
  }
  if (!read->state)
    return "The saved colour-space calibration \"" + path.string() +
           "\" cannot be read: " + read->problem;
  if (auto mismatch = ResumeMismatch(*read->state, run)) return *mismatch;
  if (auto missing = missingEarlierTable(folder, *read->state)) return *missing;
  return *read->state;
}

std::string ResumeQuestion(const ColorSpaceRunState& state) {
  return "Resume the " + spaceName(state.standard) + " calibration at node " +
         std::to_string(state.nextNode() + 1) + " of " + std::to_string(kCubeEntries) + "?";
}

// Replaced after every node of a run of hours: not synced each time, since a state that a power
// cut leaves short lacks its "End" and is refused, so that nothing is resumed from half a table.
bool SaveRunState(const std::filesystem::path& folder, const ColorSpaceRunState& state) {
  return WriteWholeFile(folder / kRunStateFileName, FormatRunState(state), FileSync::Unsynced);
}

std::string UnsavedRunStateMessage(const std::filesystem::path& folder) {
  return "Cannot save the calibration's state as \"" + (folder / kRunStateFileName).string() +
         "\": an interrupted run will have to start over.";
}

void RemoveRunState(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove(folder / kRunStateFileName, ignored);
}

}  // namespace tintra
