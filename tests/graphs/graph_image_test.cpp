#include "graphs/graph_image.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/temp_directory.h"

namespace tintra {
namespace {

TEST(SaveGraphImage, WritesThePngWithoutADisplayAndHandsThePictureOn) {
  TempDirectory dir;
  CGraph graph(1021);
  graph.setClientSize(300, 320);
  graph.setMode(GraphMode::CieXy);
  graph.Paint();
  QSize handed;
  graph.onImageSaved = [&handed](const QImage& image) { handed = image.size(); };
  const auto file = dir.path() / kGraphImageFile;
  ASSERT_TRUE(SaveGraphImage(graph, file));
  const QImage written(QString::fromStdString(file.string()), "PNG");
  EXPECT_EQ(written.size(), QSize(300, 320));
  EXPECT_EQ(handed, QSize(300, 320));
}

TEST(SaveGraphImage, UnwritablePlaceLeavesNothingAndSaysSo) {
  TempDirectory dir;
  CGraph graph(1021);
  bool handed = false;
  graph.onImageSaved = [&handed](const QImage&) { handed = true; };
  EXPECT_FALSE(SaveGraphImage(graph, dir.path() / "missing" / kGraphImageFile));
  EXPECT_FALSE(handed);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace tintra
