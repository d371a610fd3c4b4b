// Correlated colour temperature and Δuv: Robertson's method, the ANSI polynomial and the locus
// search, on the same chromaticities.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "color/chromaticity.h"
#include "color/colorimetric_data.h"
#include "color/delta_uv_polynomial.h"
#include "color/locus_cct_search.h"
#include "color/locus_node_table.h"
#include "color/planckian_table.h"
#include "color/robertson_cct.h"
#include "color/tolerance.h"

namespace tintra {
namespace {

using test::IsClose;
using test::Tolerance;

// The locus CCTs of the reference cases were computed with slightly different locus data; 0.2 K
// and 5·10⁻⁵ in Δuv cover that and the four-decimal rounding of the published Δuv values.
constexpr Tolerance kCct{0.2, 0.0};
constexpr Tolerance kDeltaUv{5e-5, 0.0};

TEST(CorrelatedColorTemperature, ReferenceChromaticities) {
  struct Case {
    const char* name;
    double x, y;
    std::int32_t robertson;
    double polynomialDeltaUv;  // NaN: not checked
    bool locusOk;
    double locusCct;
    double locusDeltaUv;
  };
  constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"D65", 0.3127, 0.3290, 6503, 0.0032, true, 6504.24, 0.0032},
      {"DCI white", 0.3140, 0.3510, 6301, kUnchecked, true, 6302.85, 0.0134},
      // Robertson has no distance limit; the locus search refuses a point 0.1 off the locus.
      {"green far off the locus", 0.30, 0.60, 6064, 0.0992, false, 0, 0},
      {"saturated red", 0.64, 0.33, -1, kUnchecked, false, 0, 0},
      // Below 1666.7 K (600 MK⁻¹) no Robertson line pair brackets the locus.
      {"1500 K Planckian", PlanckianTable[500].x, PlanckianTable[500].y, -1, kUnchecked, true, 1500,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UcsCoordinates ucs = ChromaticityToUcs(c.x, c.y);
    EXPECT_EQ(RobertsonCct(ucs.u, ucs.v), c.robertson);
    if (!std::isnan(c.polynomialDeltaUv)) {
      EXPECT_TRUE(IsClose(DeltaUvPolynomial(ucs.u, ucs.v), c.polynomialDeltaUv, kDeltaUv));
    }
    const LocusCct locus = LocusCctSearch(ucs.u, ucs.v, kLocusDeltaUvLimit);
    EXPECT_EQ(locus.ok, c.locusOk);
    EXPECT_TRUE(IsClose(locus.cct, c.locusCct, kCct));
    EXPECT_TRUE(IsClose(locus.deltaUv, c.locusDeltaUv, kDeltaUv));
  }
}

// Round trip temperature → chromaticity → temperature over the whole table: the spline follows
// the locus to better than 10⁻⁶ in uv, and the temperature comes back within 2 K (the largest
// errors sit on segments next to a change of node spacing, where the central-difference tangent
// is least exact).
TEST(LocusCctSearch, RecoversEveryPlanckianRowFrom1500K) {
  for (const PlanckianRow& row : PlanckianTable) {
    if (row.T < 1500) continue;
    const UcsCoordinates ucs = ChromaticityToUcs(row.x, row.y);
    const LocusCct locus = LocusCctSearch(ucs.u, ucs.v, kLocusDeltaUvLimit);
    ASSERT_TRUE(locus.ok) << row.T;
    ASSERT_LT(std::abs(locus.deltaUv), 1e-6) << row.T;
    ASSERT_TRUE(IsClose(locus.cct, static_cast<double>(row.T), {2.0, 0.0})) << row.T;
  }
}

// The scaled tangents keep the spline on the locus across the 1 K segments at 6500 K and 6510 K,
// whose node tangents span about 50 and 45 K: a point off the middle of such a segment gets its
// true distance and the sign of the ANSI polynomial (unscaled tangents put the video white at
// 6501 K and −0.0032). The temperature comes within about a kelvin: the tangent direction at those
// nodes is a central difference over 100 K, which tilts the spline's normal by about a milliradian.
TEST(LocusCctSearch, FollowsTheLocusAcrossTheOneKelvinSegments) {
  struct Case {
    const char* name;
    std::size_t firstNode;
    double offset;  // along the locus normal, + towards green
  };
  const Case cases[] = {
      {"6500.5 K above", 55, 0.003},
      {"6500.5 K below", 55, -0.003},
      {"6509.5 K above", 64, 0.003},
      {"6509.5 K below", 64, -0.003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LocusNode& a = LocusNodeTable[c.firstNode];
    const LocusNode& b = LocusNodeTable[c.firstNode + 1];
    const double length = std::hypot(b.u - a.u, b.v - a.v);
    // The normal (dv, −du) of a locus running towards smaller u and v points towards green.
    const double u = (a.u + b.u) / 2 + c.offset * (b.v - a.v) / length;
    const double v = (a.v + b.v) / 2 + c.offset * (a.u - b.u) / length;
    const LocusCct locus = LocusCctSearch(u, v, kLocusDeltaUvLimit);
    ASSERT_TRUE(locus.ok);
    EXPECT_TRUE(IsClose(locus.cct, (a.T + b.T) / 2, {1.5, 0.0}));
    EXPECT_TRUE(IsClose(locus.deltaUv, c.offset, {1e-7, 0.0}));
    EXPECT_TRUE(IsClose(locus.deltaUv, DeltaUvPolynomial(u, v), {2e-5, 0.0}));
  }
}

// The target of 6500 K lies 0.0032 above the locus by both Δuv methods. Its exact CCT (nearest
// black body) is 6498.9 K, Robertson's method gives 6498 K; the spline's 6500.06 K carries the
// tangent tilt described above.
TEST(LocusCctSearch, PlacesTheVideoWhiteAt6500KAboveTheLocus) {
  const UcsCoordinates ucs = ChromaticityToUcs(kVideoWhite);
  const LocusCct locus = LocusCctSearch(ucs.u, ucs.v, kLocusDeltaUvLimit);
  ASSERT_TRUE(locus.ok);
  EXPECT_TRUE(IsClose(locus.cct, 6500.06, {0.1, 0.0}));
  EXPECT_TRUE(IsClose(locus.deltaUv, 0.0032, kDeltaUv));
  EXPECT_TRUE(IsClose(locus.deltaUv, DeltaUvPolynomial(ucs.u, ucs.v), {1e-5, 0.0}));
}

TEST(LocusCctSearch, HonoursTheLimitAndRejectsNonNumbers) {
  const UcsCoordinates ucs = ChromaticityToUcs(0.3140, 0.3510);  // Δuv ≈ +0.0134
  EXPECT_TRUE(LocusCctSearch(ucs.u, ucs.v, 0.014).ok);
  const LocusCct refused = LocusCctSearch(ucs.u, ucs.v, 0.013);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.cct, 0.0);
  EXPECT_EQ(refused.deltaUv, 0.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(LocusCctSearch(nan, 0.3, kLocusDeltaUvLimit).ok);
}

TEST(DeltaUvPolynomial, IsZeroAtItsSingularPoint) {
  EXPECT_EQ(DeltaUvPolynomial(0.292, 0.24), 0.0);
  EXPECT_TRUE(std::isfinite(DeltaUvPolynomial(0.292 + 1e-12, 0.24)));
}

TEST(RobertsonCct, SaturatesOnTheInfiniteTemperatureLine) {
  // The first line's own point: distance 0 there, so T = 1 / (smallest double).
  const RobertsonLine& infinite = RobertsonTable.front();
  EXPECT_EQ(RobertsonCct(infinite.u, infinite.v), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(RobertsonCct(std::numeric_limits<double>::quiet_NaN(), 0.3), -1);
}

}  // namespace
}  // namespace tintra
