// The graph's model: the view shown, the points it was fed per colour space and the gamma fit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "color/gamma_fit.h"
#include "graphs/graph_capacity.h"
#include "graphs/uniformity_map.h"
#include "platform/controls.h"

class QImage;

namespace tintra {

// The views of the Measure page's graph, in the order of its view selector.
enum class GraphMode : std::int32_t {
  GammaLv = 0,          // luminance (cd/m²) against video level
  GammaNormalized = 1,  // luminance / luminance at level 255, against video level
  CieXy = 2,            // CIE 1931 xy chart
  CieUv = 3,            // CIE 1976 u'v' chart
  UniformityMap = 4,    // the uniformity measurement's 3×3 map
};

// chartPointInfo: bits 0–7 the number of chart points, and what they are (for their labels).
inline constexpr std::uint32_t kChartPointCountMask = 0xFF;
inline constexpr std::uint32_t kColorPatchPoints = 0x100;        // the colour measurement's patches
inline constexpr std::uint32_t kColorTemperaturePoints = 0x200;  // the temperature series' whites
inline constexpr std::uint32_t kVerificationPoints = 0x400;  // a verification's patches and targets

inline constexpr int kGraphSetCount = 7;  // one data set per ColorSpaceId
inline constexpr int kGraphSlotCount = 768;
inline constexpr int kGammaSlots = 0;  // slots 0–255: (video level, luminance)
inline constexpr int kXySlots = 256;   // slots 256–511: (x, y)
inline constexpr int kUvSlots = 512;   // slots 512–767: (u', v'), derived from the xy slots

// Axis ranges of the gamma views, set by every gamma paint.
struct GammaRange {
  double xMin = 0.0;
  double xMax = 0.0;
  double yMin = 0.0;
  double yMax = 0.0;
};

// The graph keeps its own copy of every feed, one data set per colour space, so switching the set
// or the view redraws without asking the owner again. Paint() does what a paint does to the model
// (takes in new data, sets the ranges, fits the gamma) and then tells the views to draw it; the
// pixels are the renderer's (graph_renderer.h).
class CGraph final : public Control {
 public:
  explicit CGraph(int id) : Control(id) {}

  // The owner's feeds: the view switches to gamma (or xy), the points become the set's new data
  // and the graph paints. Points beyond what a set holds (256 gamma, 255 chart points) are
  // dropped; the shorter span decides the count. `kind` is kColorPatchPoints,
  // kColorTemperaturePoints, both or neither.
  void FeedGammaPoints(int set, std::span<const double> levels, std::span<const double> luminances);
  void FeedChartPoints(int set, std::span<const double> xs, std::span<const double> ys,
                       std::uint32_t kind);

  // A verification's patches: the measured chromaticities become the set's chart points (kind
  // kVerificationPoints, without labels) and each is drawn joined to its target.
  void FeedVerificationPoints(int set, std::span<const double> targetXs,
                              std::span<const double> targetYs, std::span<const double> xs,
                              std::span<const double> ys);
  // The target x and y of the set's verification points (empty when it has none).
  std::span<const double> chartTargetXs(int set) const;
  std::span<const double> chartTargetYs(int set) const;
  // The uniformity measurement's map: the view switches to it and the graph paints.
  void FeedUniformityMap(const UniformityMap& map);
  const std::optional<UniformityMap>& uniformityMap() const { return uniformityMap_; }

  // Choosing what is shown; the owner paints afterwards. A set outside 0…6 selects set 0.
  GraphMode mode() const { return mode_; }
  void setMode(GraphMode mode) { mode_ = mode; }
  int selectedSet() const { return selectedSet_; }
  void setSelectedSet(int set);
  bool showGamut() const { return showGamut_; }
  void setShowGamut(bool show) { showGamut_ = show; }

  // Takes in new data as the current view does (a gamma view takes gamma feeds, the xy chart
  // chart feeds; the u'v' chart derives its points from the stored xy points and takes nothing),
  // runs the gamma fit in the gamma views, then tells the views.
  void Paint();

  // Empties every set and the map (the Measure page's "Clear"); the owner paints afterwards.
  void ClearData();

  // FitGamma over the gamma points of the selected set; true when it fitted. The result stays
  // until the next fit; a failed fit leaves none, except the amplitude of the 2.2 law, which keeps
  // the last fitted value.
  bool FitGamma();
  const std::optional<GammaFit>& gammaFit() const { return fit_; }
  double fitAmplitude22() const { return fitAmplitude22_; }

  // Fed but not yet painted.
  bool newData() const { return pending_.has_value(); }
  int gammaPointCount(int set) const;
  std::uint32_t chartPointInfo(int set) const;
  int chartPointCount(int set) const {
    return static_cast<int>(chartPointInfo(set) & kChartPointCountMask);
  }
  // The stored coordinates of slot `slot` (0…767) of `set`; 0 outside.
  double firstStore(int set, int slot) const;
  double secondStore(int set, int slot) const;
  const GammaRange& gammaRange() const { return range_; }

  // The size the graph is drawn at (the view's client area); pictures taken for a report use it.
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }
  void setClientSize(int width, int height);

  // Told of every picture SaveGraphImage writes (the desktop program puts it on the clipboard).
  std::function<void(const QImage&)> onImageSaved;

 private:
  enum class FeedKind { Gamma, Chart };
  struct Feed {
    FeedKind kind;
    int set;
    std::vector<double> first;
    std::vector<double> second;
  };
  using Store = std::array<std::array<double, kGraphSlotCount>, kGraphSetCount>;

  void takeFeed(FeedKind kind);
  void setGammaRange();
  void deriveUvPoints();

  GraphMode mode_ = GraphMode::GammaLv;
  int selectedSet_ = 0;
  bool showGamut_ = false;
  std::array<std::int32_t, kGraphSetCount> gammaPointCount_{};
  std::array<std::uint32_t, kGraphSetCount> chartPointInfo_{};
  Store firstStore_{};
  Store secondStore_{};
  std::optional<Feed> pending_;
  std::array<std::vector<double>, kGraphSetCount> chartTargetXs_;
  std::array<std::vector<double>, kGraphSetCount> chartTargetYs_;
  std::optional<UniformityMap> uniformityMap_;
  GammaRange range_;
  std::optional<GammaFit> fit_;
  double fitAmplitude22_ = 1.0;
  // The xy chart's own size until a view says otherwise.
  int clientWidth_ = 482;
  int clientHeight_ = 531;
};

}  // namespace tintra
