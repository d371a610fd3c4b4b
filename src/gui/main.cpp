// tintra: the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "gui/images/named_images.h"
#include "gui/main_window.h"
#include "version.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tintra"));
  QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                          .arg(tintra::version::kMajor)
                                          .arg(tintra::version::kMinor)
                                          .arg(tintra::version::kPatch));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Monitor calibration suite"));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Save a picture of the window to <file> after <delay> ms, then quit."),
      QStringLiteral("file"));
  const QCommandLineOption delay(
      QStringLiteral("screenshot-delay"),
      QStringLiteral("Wait before the screenshot, in ms (default 1500)."), QStringLiteral("delay"),
      QStringLiteral("1500"));
  parser.addOption(screenshot);
  parser.addOption(delay);
  parser.process(app);

  QApplication::setWindowIcon(tintra::applicationIcon());
  tintra::MainWindow window;
  window.show();

  if (parser.isSet(screenshot)) {
    const QString file = parser.value(screenshot);
    QTimer::singleShot(parser.value(delay).toInt(), &window, [&window, file] {
      const bool saved = window.grab().save(file);
      QApplication::exit(saved ? 0 : 1);
    });
  }
  return app.exec();
}
