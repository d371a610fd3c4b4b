// HDR tables on the quick LUT.
#include "calibration/quick_lut/hdr_table.h"

#include <algorithm>
#include <cmath>

#include "color/ictcp.h"
#include "color/verification_patches.h"

namespace tintra {
namespace {

// Below this one panel code step costs several ΔE ITP (see quantisation_floor).
constexpr double kHdrJudgedFrom = 1.0;  // cd/m²

PanelXyz panelXyzOf(const Tristimulus& t) {
  return {t.X, t.Y, t.Z};
}

Ictcp ictcpOf(const PanelXyz& xyz) {
  return IctcpFromXyz({xyz[0], xyz[1], xyz[2]});
}

}  // namespace

LuminanceRange ModelledRange(const PanelModel& model) {
  return {model.xyzOfCode({0.0, 0.0, 0.0})[1], model.xyzOfCode({255.0, 255.0, 255.0})[1]};
}

TableTarget HdrTableTarget(const HdrIntent& intent) {
  const HdrTargets targets(intent);
  TableTarget target;
  // The targets are captured by value, so the function stays usable after this local has gone out
  // of scope.
  target.xyzOf = [targets](const Rgb& input) {
    return panelXyzOf(targets.targetXyz({input[0], input[1], input[2]}));
  };
  // The white is the target of an input that encodes the reference white on all three channels.
  target.white = panelXyzOf(targets.targetXyz(
      targets.signalOf({kHdrReferenceWhite, kHdrReferenceWhite, kHdrReferenceWhite})));
  // Both colours are converted from XYZ to ICtCp and compared there.
  target.difference = [](const PanelXyz& aim, const PanelXyz& shown) {
    return DeltaEItp(ictcpOf(aim), ictcpOf(shown));
  };
  target.differenceName = "ΔE ITP";
  target.judgedFrom = kHdrJudgedFrom;
  return target;
}

std::string HdrTableFileName(const HdrIntent& intent) {
  std::string gamut(MasteringGamutName(intent.mastering));
  // Hyphens and dots are removed from the gamut name. The peak is rounded, so 999.6 cd/m² is
  // written as 1000.
  std::erase_if(gamut, [](char ch) { return ch == '-' || ch == '.'; });
  return "BT2100_" + std::string(HdrTransferName(intent.transfer)) + '_' + gamut + '_' +
         std::to_string(std::lround(intent.contentPeak)) + ".cube";
}

}  // namespace tintra
