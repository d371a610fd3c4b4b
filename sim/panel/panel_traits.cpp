#include "sim/panel/panel_traits.h"

namespace tintra::sim {
namespace {

constexpr double kBrightPeakLuminance = 1000.0;  // cd/m², a high-brightness LED unit
constexpr double kCrushedBlackDrive = 0.06;

}  // namespace

bool ApplyPanelTrait(std::string_view name, PanelTraits& traits) {
  if (name == "bright")
    traits.peakLuminance = kBrightPeakLuminance;
  else if (name == "crushed-black")
    traits.crushedBlack = kCrushedBlackDrive;
  else if (name == "uniform")
    traits.uniform = true;
  else if (name == "warm")
    traits.coldStart = false;
  else
    return false;
  return true;
}

}  // namespace tintra::sim
