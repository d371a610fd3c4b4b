// The program's file-type filter text in the form Qt's file dialogs take.
#pragma once

#include <QStringList>
#include <string_view>

namespace tintra {

// "Report (*.txt)|*.txt|All Files (*.*)|*.*||" (description and pattern pairs, patterns joined
// by ';') becomes {"Report (*.txt)", "All Files (*)"}. A description without a pattern is dropped.
QStringList qtNameFilters(std::string_view filter);

}  // namespace tintra
