// The generated Planckian and locus-node tables against published reference values.
#include <gtest/gtest.h>

#include <sstream>

#include "color/locus_node_table.h"
#include "color/planckian_table.h"
#include "color/tablegen/cmf_table.h"
#include "color/tolerance.h"

namespace tintra {
namespace {

using test::IsClose;
using test::Tolerance;

// Black-body chromaticities for the CIE 1931 2° observer (reference rows, rounded to 9 decimals).
TEST(PlanckianTable, MeetsEveryReferenceRow) {
  struct Row {
    std::int64_t T;
    double x;
    double y;
  };
  const Row rows[] = {
      {1000, 0.652756059, 0.344456906}, {2000, 0.526685851, 0.413295716},
      {3200, 0.423367552, 0.398954947}, {5000, 0.345106666, 0.351612579},
      {6500, 0.313529922, 0.323632448}, {9300, 0.28486617, 0.293225174},
      {25000, 0.252521543, 0.25222221},
  };
  constexpr Tolerance kTolerance{2e-5, 0.0};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.T);
    const PlanckianRow& actual = PlanckianTable[static_cast<std::size_t>(row.T - 1000)];
    EXPECT_EQ(actual.T, row.T);
    EXPECT_TRUE(IsClose(actual.x, row.x, kTolerance));
    EXPECT_TRUE(IsClose(actual.y, row.y, kTolerance));
  }
}

TEST(PlanckianTable, HoldsOneRowPerKelvin) {
  for (std::size_t i = 0; i < PlanckianTable.size(); ++i) {
    ASSERT_EQ(PlanckianTable[i].T, 1000 + static_cast<std::int64_t>(i));
  }
  EXPECT_EQ(PlanckianTable.back().T, 25000);
}

TEST(LocusNodeTable, MeetsTheReferenceNodes) {
  struct Node {
    std::size_t index;
    double T, u, v, dT, du, dv;
    Tolerance position, tangent;
  };
  // The tangents at 10⁹ K are differences of about 10⁻⁸, so the 9-decimal rounding of the
  // chromaticities limits them to a few 10⁻¹⁰.
  const Node nodes[] = {
      {0, 1000, 0.448007144, 0.354625306, 100, -0.0222021219, 0.0018450479, {1e-5, 0}, {0, 1e-4}},
      {55,
       6500,
       0.200448487,
       0.310361001,
       50,
       -0.000264553836,
       -0.000361442181,
       {1e-5, 0},
       {0, 1e-4}},
      {288,
       1e9,
       0.180064419,
       0.263521445,
       3e8,
       -2.37459501e-8,
       -9.75542098e-8,
       {1e-5, 0},
       {5e-10, 0}},
  };
  for (const Node& expected : nodes) {
    SCOPED_TRACE(expected.T);
    const LocusNode& node = LocusNodeTable[expected.index];
    EXPECT_EQ(node.T, expected.T);
    EXPECT_EQ(node.dT, expected.dT);
    EXPECT_TRUE(IsClose(node.u, expected.u, expected.position));
    EXPECT_TRUE(IsClose(node.v, expected.v, expected.position));
    EXPECT_TRUE(IsClose(node.du, expected.du, expected.tangent));
    EXPECT_TRUE(IsClose(node.dv, expected.dv, expected.tangent));
  }
}

// The halving of dT truncates: (6501 − 6400) / 2 = 50 and (6600 − 6509) / 2 = 45.
TEST(LocusNodeTable, TruncatesHalvedTemperatureStepsBesideTheOneKelvinRun) {
  EXPECT_EQ(LocusNodeTable[55].T, 6500);
  EXPECT_EQ(LocusNodeTable[55].dT, 50);
  EXPECT_EQ(LocusNodeTable[65].T, 6510);
  EXPECT_EQ(LocusNodeTable[65].dT, 45);
}

TEST(CmfTableReader, ReportsTheLineOfMalformedInput) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"no header", "360,1,2,3\n", "line 1: expected the header"},
      {"short row", "wavelength_nm,xbar,ybar,zbar\n360,1,2\n", "line 2: expected four"},
      {"text in a number", "wavelength_nm,xbar,ybar,zbar\n360,1,x,3\n", "line 2: expected four"},
      {"gap", "wavelength_nm,xbar,ybar,zbar\n360,1,2,3\n362,1,2,3\n",
       "line 3: expected wavelength 361 nm"},
      {"negative value", "wavelength_nm,xbar,ybar,zbar\n360,1,-2,3\n", "line 2: colour-matching"},
      {"truncated", "# comment\nwavelength_nm,xbar,ybar,zbar\n360,1,2,3\n", "must end at 830 nm"},
      {"empty", "", "no header line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.text);
    const CmfReadResult result = ReadCmfTable(in);
    EXPECT_TRUE(result.samples.empty());
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace tintra
