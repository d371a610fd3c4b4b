// The warm-up check, registered with the runner; started from the command line (a job's step).
#include "app/tintra_dlg.h"

namespace tintra {

void CTintraDlg::createWarmUpCheck() {
  warmUpCheck_ = std::make_unique<WarmUpCheck>(runEnvironment());
  runner_.add(*warmUpCheck_);
}

}  // namespace tintra
