// What a meter's probe sees: the seam between the simulated panel and the simulated meters.
#pragma once

namespace tintra::sim {

// Tristimulus values in cd/m² (Y is luminance).
struct Xyz {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

class ProbeLight {
 public:
  virtual ~ProbeLight() = default;
  // The light at the probe now, with the screen's settling and the measurement noise.
  virtual Xyz measure() = 0;
};

}  // namespace tintra::sim
