#include "sim/meters/k10_matrices.h"

#include <algorithm>

#include "sim/meters/k10_encoding.h"

namespace tintra::sim {
namespace {

constexpr std::size_t kLayoutMarker = 21;
constexpr std::uint8_t kDoublesLayout = 'C';
constexpr std::uint8_t kThreeByteLayout = 'A';
constexpr std::size_t kDoublesStart = 24;      // nine 8-byte values
constexpr std::size_t kReferenceStart = 59;    // five 3-byte values: white X, Y, Z and two more
constexpr std::size_t kRgbMatrixStart = 74;    // nine 3-byte values
constexpr std::size_t kCorrectionStart = 101;  // nine 3-byte values
constexpr std::uint8_t kBlank = 0xFF;
constexpr std::array<std::uint8_t, 3> kNamesTrailer{0, 0, '\r'};

// What the meter was calibrated against when a 3-byte record was made: a D65 white of 100
// cd/m² (X, Y, Z), its temperature in hundreds of kelvin and the probe's gain, then the panel's
// RGB-to-XYZ matrix.
constexpr std::array<double, 5> kReference{95.047, 100.0, 108.883, 65.04, 1.0};
constexpr std::array<double, 9> kReferenceRgbToXyz{41.24, 35.76, 18.05, 21.26, 71.52,
                                                   7.22,  1.93,  11.92, 95.05};

K10Matrix matrixNamed(std::string name, bool doubles, std::array<double, 9> m) {
  if (doubles) {
    for (double& v : m) v = truncatedK10Double(v);
  }
  return K10Matrix{std::move(name), doubles, m};
}

template <std::size_t N>
void put(Bytes& record, std::size_t at, const std::array<std::uint8_t, N>& bytes) {
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

K10MatrixStore::K10MatrixStore() {
  store(1, matrixNamed("LCD White LED", false,
                       {1.012, -0.008, 0.004, 0.003, 0.998, -0.002, -0.001, 0.006, 1.021}));
  store(2, matrixNamed("LCD Wide Gamut", true,
                       {0.987, 0.011, -0.006, -0.004, 1.003, 0.002, 0.002, -0.009, 0.976}));
  store(3,
        matrixNamed("OLED Reference", true, {1.004, 0.002, 0.0, 0.0, 1.0, 0.0, 0.001, 0.0, 0.995}));
  store(5, matrixNamed("CCFL Broadcast", false,
                       {0.996, 0.005, -0.003, 0.002, 1.001, 0.0, -0.002, 0.004, 1.013}));
  store(8, matrixNamed("Projector Xenon", false,
                       {1.021, -0.015, 0.0, 0.006, 0.992, 0.0, 0.0, 0.012, 0.968}));
}

void K10MatrixStore::store(int slot, std::optional<K10Matrix> matrix) {
  if (slot >= 1 && slot <= kSlots) slots_[static_cast<std::size_t>(slot - 1)] = std::move(matrix);
}

const std::optional<K10Matrix>& K10MatrixStore::slot(int slot) const {
  static const std::optional<K10Matrix> kNone;
  return slot >= 1 && slot <= kSlots ? slots_[static_cast<std::size_t>(slot - 1)] : kNone;
}

Bytes K10MatrixStore::namesReply() const {
  Bytes reply{'D', '7'};
  for (const auto& matrix : slots_) {
    Bytes name(kNameLength, matrix ? ' ' : kBlank);
    if (matrix)
      std::copy_n(matrix->name.begin(), std::min(kNameLength, matrix->name.size()), name.begin());
    reply.insert(reply.end(), name.begin(), name.end());
  }
  reply.insert(reply.end(), kNamesTrailer.begin(), kNamesTrailer.end());
  return reply;
}

Bytes K10MatrixStore::recordReply(int slotNumber) const {
  const auto& matrix = slot(slotNumber);
  Bytes record(kRecordLength, matrix ? 0 : kBlank);
  record[0] = static_cast<std::uint8_t>(slotNumber);
  if (!matrix) return record;
  std::fill_n(record.begin() + 1, kNameLength, ' ');
  std::copy_n(matrix->name.begin(), std::min(kNameLength, matrix->name.size()), record.begin() + 1);
  if (matrix->storedAsDoubles) {
    record[kLayoutMarker] = kDoublesLayout;
    for (std::size_t i = 0; i < 9; ++i)
      put(record, kDoublesStart + 8 * i, encodeK10Double(matrix->matrix[i]));
    return record;
  }
  record[kLayoutMarker] = kThreeByteLayout;
  for (std::size_t i = 0; i < kReference.size(); ++i)
    put(record, kReferenceStart + 3 * i, encodeK10Calibration(kReference[i]));
  for (std::size_t i = 0; i < 9; ++i) {
    put(record, kRgbMatrixStart + 3 * i, encodeK10Calibration(kReferenceRgbToXyz[i]));
    put(record, kCorrectionStart + 3 * i, encodeK10Calibration(matrix->matrix[i]));
  }
  return record;
}

}  // namespace tintra::sim
