// Reading the CIE 1931 2° colour-matching-function table from its CSV form.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace tintra {

// One row of the table: wavelength in nanometres and the three dimensionless functions.
struct CmfSample {
  int wavelengthNm = 0;
  double xbar = 0.0;
  double ybar = 0.0;
  double zbar = 0.0;
};

struct CmfReadResult {
  std::vector<CmfSample> samples;
  std::string error;  // empty on success; otherwise what is wrong and on which line
};

// Reads "wavelength_nm,xbar,ybar,zbar" rows after optional '#' comment lines and that header.
// The rows must run from 360 nm to 830 nm in 1 nm steps, with finite values of at least 0.
CmfReadResult ReadCmfTable(std::istream& in);

}  // namespace tintra
