// The synthetic table of the main window's "Create" button: eight corner colours blended
// across the cube.
#pragma once

#include <filesystem>
#include <vector>

#include "files/cube_file_writer.h"

namespace tintra {

class LogSink;

inline constexpr const char* kTestCubeName = "3DTBL_333.cube";

// All 4913 entries, unrounded: each channel of node (r, g, b) trilinearly interpolated between
// the corner colours at u = r / 16, v = g / 16, w = b / 16.
std::vector<CubeEntry> TestCubeEntries();

// Writes "3DTBL_333.cube" into `folder`; false when it cannot be written, with one "SYS:" line
// naming it.
bool CreateTestCube(const std::filesystem::path& folder, LogSink& log);

}  // namespace tintra
