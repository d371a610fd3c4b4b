// The program's own images (lamps, the picture beside the log, the application icon), drawn at
// run time.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string_view>

namespace tintra {

// The image the core names for a picture control; a null pixmap for a name it does not know.
QPixmap namedImage(std::string_view name);

QIcon applicationIcon();

}  // namespace tintra
