// Distance from the Planckian locus by the ANSI C78.377 polynomial.
#pragma once

namespace tintra {

// Signed Δuv of CIE 1960 (u, v): positive above the locus (towards green). 0 at the polynomial's
// singular point (u, v) = (0.292, 0.24), where no direction is defined.
double DeltaUvPolynomial(double u, double v);

}  // namespace tintra
