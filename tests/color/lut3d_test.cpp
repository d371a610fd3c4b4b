// Tetrahedral interpolation in a 3D LUT.
#include "color/lut3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "color/tolerance.h"

namespace tintra {
namespace {

using test::IsClose;

Lut3d tableOf(int size, const std::function<Rgb(const Rgb&)>& f, Rgb min = {0, 0, 0},
              Rgb max = {1, 1, 1}) {
  Lut3d table{size, {}, min, max};
  for (int b = 0; b < size; ++b) {
    for (int g = 0; g < size; ++g) {
      for (int r = 0; r < size; ++r) {
        const auto at = [&](int i, std::size_t c) {
          return min[c] + (max[c] - min[c]) * i / (size - 1);
        };
        table.entries.push_back(f({at(r, 0), at(g, 1), at(b, 2)}));
      }
    }
  }
  return table;
}

void expectRgb(const Rgb& actual, const Rgb& expected, double tolerance) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_TRUE(IsClose(actual[c], expected[c], {tolerance}));
}

// Every tetrahedron reproduces an affine map exactly, so one tests all six cases at once.
TEST(ApplyTetrahedral, ReproducesAnAffineMapInEveryTetrahedron) {
  const auto affine = [](const Rgb& v) {
    return Rgb{0.1 + 0.7 * v[0] + 0.2 * v[1], 0.3 * v[2] - 0.1 * v[0], v[1] + v[2]};
  };
  for (int size : {2, 5, 17}) {
    SCOPED_TRACE(size);
    const Lut3d table = tableOf(size, affine);
    for (const Rgb& p :
         {Rgb{0.31, 0.52, 0.77}, Rgb{0.9, 0.2, 0.4}, Rgb{0.1, 0.8, 0.3}, Rgb{0.6, 0.6, 0.1},
          Rgb{0.05, 0.35, 0.95}, Rgb{0.7, 0.15, 0.9}, Rgb{1.0, 1.0, 1.0}, Rgb{0.0, 0.0, 0.0}}) {
      expectRgb(ApplyTetrahedral(table, p), affine(p), 1e-12);
    }
  }
}

TEST(ApplyTetrahedral, NodesExactGreysOnTheDiagonalInputsClamped) {
  // A table that is not affine: its nodes come back exactly, and a grey between two grey nodes
  // uses those two alone.
  const auto curved = [](const Rgb& v) {
    return Rgb{v[0] * v[0], std::sqrt(v[1]) * v[2], std::sin(v[0] + v[1] + v[2])};
  };
  const Lut3d table = tableOf(17, curved);
  expectRgb(ApplyTetrahedral(table, {0.25, 0.5, 0.75}), curved({0.25, 0.5, 0.75}), 1e-12);
  const Rgb low = curved({0.25, 0.25, 0.25}), high = curved({0.3125, 0.3125, 0.3125});
  const Rgb grey = ApplyTetrahedral(table, {0.28125, 0.28125, 0.28125});
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_TRUE(IsClose(grey[c], (low[c] + high[c]) / 2, {1e-12}));
  }
  expectRgb(ApplyTetrahedral(table, {-0.5, 2.0, 0.5}), curved({0.0, 1.0, 0.5}), 1e-12);
}

TEST(ApplyTetrahedral, MapsTheDomainOntoTheLattice) {
  const auto affine = [](const Rgb& v) { return Rgb{2 * v[0], v[1] - 1, v[2] / 4}; };
  const Lut3d table = tableOf(9, affine, {-1, 0, 0}, {1, 4, 255});
  expectRgb(ApplyTetrahedral(table, {0.5, 3.0, 100.0}), affine({0.5, 3.0, 100.0}), 1e-12);
}

}  // namespace
}  // namespace tintra
