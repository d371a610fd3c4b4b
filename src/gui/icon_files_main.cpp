// tintra-icon-files: writes the program's icon as the PNG files of a desktop icon theme
// (<folder>/hicolor/<size>x<size>/apps/tintra.png), for installation.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <cstdio>

#include "gui/images/named_images.h"

// Returns 2 on a wrong argument count before any application object exists; returns 1 at the first
// size whose folder or PNG cannot be written, and files already written for earlier sizes stay in
// place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: tintra-icon-files FOLDER\n");
    return 2;
  }
  const QGuiApplication app(argc, argv);
  const QDir theme(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor"));
  const QIcon icon = tintra::applicationIcon();
  // availableSizes lists the sizes applicationIcon added pixmaps at, so one file is written per
  // size, e.g. 48x48/apps/tintra.png.
  for (const QSize size : icon.availableSizes()) {
    const QString folder = QStringLiteral("%1x%2/apps").arg(size.width()).arg(size.height());
    if (!theme.mkpath(folder) ||
        !icon.pixmap(size).save(theme.filePath(folder + QStringLiteral("/tintra.png")))) {
      std::fprintf(stderr, "tintra-icon-files: cannot write %s\n",
                   qPrintable(theme.filePath(folder)));
      return 1;
    }
  }
  return 0;
}
