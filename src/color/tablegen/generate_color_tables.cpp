// Build-time generator: writes the Planckian chromaticity table, the locus-node chromaticities and
// the monochromatic locus as C++ sources, computed from Planck's law and the CIE 1931 2°
// colour-matching functions.
//
// Usage: tintra-color-tables <cmf.csv> <planckian_table.cpp> <locus_nodes.h>
//                            <monochromatic_locus.cpp>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "color/locus_node_schedule.h"
#include "color/tablegen/blackbody.h"
#include "color/tablegen/cmf_table.h"

namespace {

using tintra::Chromaticity;

// Both tables hold chromaticities rounded to 9 decimals, so a node inside 1000…25000 K carries
// exactly the table's row.
std::string rounded(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9f", value);
  return text;
}

bool writePlanckianTable(const std::vector<tintra::CmfSample>& cmf, const char* path) {
  std::ofstream out(path);
  out << "// Generated from Planck's law and the CIE 1931 2° colour-matching functions. Do not "
         "edit.\n#include \"color/planckian_table.h\"\n\nnamespace tintra {\n\n"
         "const std::array<PlanckianRow, kPlanckianRowCount> PlanckianTable{{\n";
  for (std::int64_t t = tintra::kPlanckianFirstKelvin; t <= tintra::kPlanckianLastKelvin; ++t) {
    const Chromaticity c = tintra::BlackbodyChromaticity(cmf, static_cast<double>(t));
    out << "    {" << t << ", " << rounded(c.x) << ", " << rounded(c.y) << "},\n";
  }
  out << "}};\n\n}  // namespace tintra\n";
  return static_cast<bool>(out.flush());
}

bool writeLocusNodes(const std::vector<tintra::CmfSample>& cmf, const char* path) {
  std::ofstream out(path);
  out << "// Generated from Planck's law and the CIE 1931 2° colour-matching functions. Do not "
         "edit.\n#pragma once\n\n#include <array>\n\n#include \"color/colorimetric_data.h\"\n"
         "#include \"color/locus_node_schedule.h\"\n\nnamespace tintra::generated {\n\n"
         "// CIE 1931 xy of each locus node, in the order of LocusNodeTemperatures().\n"
         "inline constexpr std::array<Chromaticity, kLocusNodeCount> kLocusNodeChromaticities{{\n";
  for (std::int64_t t : tintra::LocusNodeTemperatures()) {
    const Chromaticity c = tintra::BlackbodyChromaticity(cmf, static_cast<double>(t));
    out << "    {" << rounded(c.x) << ", " << rounded(c.y) << "},  // " << t << " K\n";
  }
  out << "}};\n\n}  // namespace tintra::generated\n";
  return static_cast<bool>(out.flush());
}

// x = x̄ / (x̄ + ȳ + z̄), y = ȳ / (x̄ + ȳ + z̄) of every wavelength of the table.
bool writeMonochromaticLocus(const std::vector<tintra::CmfSample>& cmf, const char* path) {
  std::ofstream out(path);
  out << "// Generated from the CIE 1931 2° colour-matching functions. Do not edit.\n"
         "#include \"color/monochromatic_locus.h\"\n\nnamespace tintra {\n\n"
         "const std::array<Chromaticity, kMonochromaticLocusCount> MonochromaticLocus{{\n";
  for (const tintra::CmfSample& s : cmf) {
    const double sum = s.xbar + s.ybar + s.zbar;
    out << "    {" << rounded(s.xbar / sum) << ", " << rounded(s.ybar / sum) << "},  // "
        << s.wavelengthNm << " nm\n";
  }
  out << "}};\n\n}  // namespace tintra\n";
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(
        stderr,
        "usage: %s <cmf.csv> <planckian_table.cpp> <locus_nodes.h> <monochromatic_locus.cpp>\n",
        argv[0]);
    return 2;
  }
  std::ifstream csv(argv[1]);
  if (!csv) {
    std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
    return 1;
  }
  const tintra::CmfReadResult cmf = tintra::ReadCmfTable(csv);
  if (!cmf.error.empty()) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], cmf.error.c_str());
    return 1;
  }
  using Writer = bool (*)(const std::vector<tintra::CmfSample>&, const char*);
  const Writer writers[] = {writePlanckianTable, writeLocusNodes, writeMonochromaticLocus};
  for (int i = 0; i < 3; ++i) {
    if (!writers[i](cmf.samples, argv[2 + i])) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2 + i]);
      return 1;
    }
  }
  return 0;
}
