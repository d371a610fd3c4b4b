// tintra: the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <variant>

#include "gui/desktop_program.h"
#include "gui/images/named_images.h"
#include "version.h"

namespace {

constexpr int kDefaultScreenshotDelayMs = 1500;

// What the command line asks for beyond the program's options.
struct Arguments {
  // Passed on to DesktopProgram; the screenshot fields below are used by main alone.
  tintra::ProgramOptions options;
  std::optional<QString> screenshot;
  int screenshotDelayMs = kDefaultScreenshotDelayMs;
};

void nameApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("tintra"));
  QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                              .arg(tintra::version::kMajor)
                                              .arg(tintra::version::kMinor)
                                              .arg(tintra::version::kPatch));
}

// Reads the command line; --help, --version and errors end the process here. Needs only a core
// application, so that they work without a display.
std::variant<Arguments, int> parseArguments(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Monitor calibration suite"));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption simulate(
      QStringLiteral("simulate"),
      QStringLiteral("Offer the built-in simulated monitor and meters as ports, first."));
  const QCommandLineOption preset(
      QStringLiteral("preset-simulated"),
      QStringLiteral(
          "With --simulate: choose the simulated monitor and CA-310 on the Setup page."));
  const QCommandLineOption port(QStringLiteral("port"),
                                QStringLiteral("Also offer the serial port <path> (repeatable)."),
                                QStringLiteral("path"));
  const QCommandLineOption connect(QStringLiteral("connect"),
                                   QStringLiteral("Press Connect once the window is up."));
  const QCommandLineOption measure(
      QStringLiteral("measure"),
      QStringLiteral("With --connect: press the Measure page's Measure at the first reading."));
  const QCommandLineOption page(QStringLiteral("page"),
                                QStringLiteral("Show <page> first: measure, calibration or setup."),
                                QStringLiteral("page"));
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Save a picture of the window to <file> after the delay, then quit."),
      QStringLiteral("file"));
  const QCommandLineOption delay(QStringLiteral("screenshot-delay"),
                                 QStringLiteral("Wait before the screenshot, in ms (default %1).")
                                     .arg(kDefaultScreenshotDelayMs),
                                 QStringLiteral("ms"), QString::number(kDefaultScreenshotDelayMs));
  parser.addOptions({simulate, preset, port, connect, measure, page, screenshot, delay});
  // process ends the process itself for --help, --version and unknown or malformed options, so the
  // code below only sees a valid option set.
  parser.process(app);

  Arguments arguments;
  tintra::ProgramOptions& options = arguments.options;
  options.simulate = parser.isSet(simulate);
  options.presetSimulated = parser.isSet(preset);
  options.connect = parser.isSet(connect);
  options.measure = parser.isSet(measure);
  for (const QString& path : parser.values(port)) options.extraPorts.push_back(path.toStdString());
  // An unknown name makes PageNamed return nullopt, which is reported here and gives exit status
  // 2.
  if (parser.isSet(page)) {
    options.page = tintra::PageNamed(parser.value(page));
    if (!options.page) {
      std::fprintf(stderr, "tintra: unknown page '%s' (measure, calibration or setup)\n",
                   qPrintable(parser.value(page)));
      return 2;
    }
  }
  bool delayIsNumber = false;
  // toInt reports failure through delayIsNumber, so "abc" fails and "-5" is caught by the range
  // check; both give status 2, while the default "1500" passes.
  arguments.screenshotDelayMs = parser.value(delay).toInt(&delayIsNumber);
  if (!delayIsNumber || arguments.screenshotDelayMs < 0) {
    std::fprintf(stderr, "tintra: --screenshot-delay needs a number of milliseconds\n");
    return 2;
  }
  // Left as nullopt unless --screenshot is given; main schedules the grab only when it is set.
  if (parser.isSet(screenshot)) arguments.screenshot = parser.value(screenshot);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  // Starts as the int alternative only so that it can be declared here and assigned inside the
  // block below.
  std::variant<Arguments, int> parsed = 0;
  {
    // This core application exists only inside the block and is destroyed before the QApplication
    // below is made, as Qt allows one application object at a time; parsing therefore works
    // without a display.
    const QCoreApplication commandLine(argc, argv);
    nameApplication();
    parsed = parseArguments(commandLine);
  }
  // An int means parsing ended the run, with that exit status.
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const Arguments& arguments = std::get<Arguments>(parsed);

  QApplication app(argc, argv);
  // The name and version are set again for the QApplication that runs the program.
  nameApplication();
  QApplication::setWindowIcon(tintra::applicationIcon());

  // Config.ini, the sounds and the files the program writes live in the working directory.
  tintra::DesktopProgram program(arguments.options, QDir::currentPath().toStdString());
  // Connect, Measure and the first page are carried out here as the operator would do them, after
  // the window is shown.
  program.start();

  if (arguments.screenshot) {
    const QString file = *arguments.screenshot;
    // The timer's context is the window, so the shot is dropped if the window goes first; the file
    // name is captured by value.
    QTimer::singleShot(arguments.screenshotDelayMs, &program.window(), [&program, file] {
      const bool saved = program.window().grab().save(file);
      if (!saved)
        std::fprintf(stderr, "tintra: cannot save the screenshot to %s\n", qPrintable(file));
      // Ends app.exec with status 0 when the picture was saved and 1 when it was not.
      QApplication::exit(saved ? 0 : 1);
    });
  }
  // Runs until the window closes or the screenshot timer exits.
  return app.exec();
}
