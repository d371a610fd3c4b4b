// The Qt application object the graph renderer needs for its fonts, never a display.
#pragma once

#include <QGuiApplication>
#include <memory>

namespace tintra::cli {

// A QGuiApplication on the offscreen platform (unless the caller names another); none when the
// process already has an application object.
std::unique_ptr<QGuiApplication> OffscreenGuiApplication();

}  // namespace tintra::cli
