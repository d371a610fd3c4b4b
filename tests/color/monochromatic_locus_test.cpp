#include "color/monochromatic_locus.h"

#include <gtest/gtest.h>

#include "color/tolerance.h"

namespace tintra {
namespace {

// Published CIE 1931 2° monochromatic chromaticities (CIE 015:2018, table 1).
TEST(MonochromaticLocus, MatchesThePublishedChromaticities) {
  struct Row {
    int nm;
    double x;
    double y;
  };
  constexpr Row rows[] = {{380, 0.17411, 0.00496},
                          {520, 0.07430, 0.83380},
                          {560, 0.37310, 0.62450},
                          {700, 0.73469, 0.26531}};
  for (const Row& r : rows) {
    const Chromaticity c = MonochromaticLocusAt(r.nm);
    EXPECT_TRUE(test::IsClose(c.x, r.x, {2e-4})) << r.nm;
    EXPECT_TRUE(test::IsClose(c.y, r.y, {2e-4})) << r.nm;
  }
  EXPECT_EQ(MonochromaticLocus.size(), 471u);
}

}  // namespace
}  // namespace tintra
