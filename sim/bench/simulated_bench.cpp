#include "sim/bench/simulated_bench.h"

#include <utility>

namespace tintra::sim {
namespace {

constexpr std::array<CaModel, 3> kCaModels{CaModel::Ca210, CaModel::Ca310, CaModel::Ca410};

std::size_t indexOf(CaModel model) {
  return static_cast<std::size_t>(model);
}

}  // namespace

// Each device draws its own noise, seeded from the bench's seed.
SimulatedBench::SimulatedBench(EventLoop& loop, InProcessPortOpener& ports, std::uint32_t seed,
                               PanelTraits traits, MonitorIdentity identity)
    : panel_(loop, seed, traits),
      monitor_(loop, panel_, seed + 1, std::move(identity)),
      k10_(loop, panel_, K10Identity{}, seed + 5),
      jeti_(loop, panel_, {{21604, 1187}}, seed + 6),
      spyder_(loop, panel_, "S4A01527", seed + 7) {
  for (const CaModel model : kCaModels) {
    const auto i = indexOf(model);
    caMeters_[i] =
        std::make_unique<CaMeter>(loop, panel_, model, seed + 2 + static_cast<std::uint32_t>(i));
    ports.attach(portNameOf(model), caMeters_[i]->wire());
  }
  ports.attach(kSimMonitorPort, monitor_.wire());
  ports.attach(kSimK10Port, k10_.wire());
}

std::vector<std::string> SimulatedBench::portNames() {
  return {kSimMonitorPort, kSimCa210Port, kSimCa310Port, kSimCa410Port, kSimK10Port};
}

const char* SimulatedBench::portNameOf(CaModel model) {
  switch (model) {
    case CaModel::Ca210:
      return kSimCa210Port;
    case CaModel::Ca310:
      return kSimCa310Port;
    case CaModel::Ca410:
      return kSimCa410Port;
  }
  return kSimCa310Port;
}

CaMeter& SimulatedBench::ca(CaModel model) {
  return *caMeters_[indexOf(model)];
}

}  // namespace tintra::sim
