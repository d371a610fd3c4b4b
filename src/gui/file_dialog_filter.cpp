#include "gui/file_dialog_filter.h"

#include <QRegularExpression>

namespace tintra {
namespace {

// The patterns as Qt lists them: separated by spaces, and "*.*" meaning every file as it does
// on the program's home system (Qt's "*.*" would skip names without a dot).
QString qtPatterns(const QString& patterns) {
  QStringList list;
  for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
    const QString trimmed = pattern.trimmed();
    if (!trimmed.isEmpty()) list << (trimmed == u"*.*" ? QStringLiteral("*") : trimmed);
  }
  return list.join(u' ');
}

// The description without a trailing pattern list such as " (*.txt)", which Qt would read as the
// patterns; the patterns come from their own field.
QString bareDescription(const QString& description) {
  static const QRegularExpression trailingPatterns(
      QStringLiteral(R"(\s*\([^()]*[*?][^()]*\)\s*$)"));
  return QString(description).remove(trailingPatterns).trimmed();
}

}  // namespace

QStringList qtNameFilters(std::string_view filter) {
  const QStringList fields =
      QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
    const QString patterns = qtPatterns(fields[i + 1]);
    if (patterns.isEmpty()) continue;
    QString description = bareDescription(fields[i]);
    if (description.isEmpty()) description = patterns;
    filters << QStringLiteral("%1 (%2)").arg(description, patterns);
  }
  return filters;
}

}  // namespace tintra
