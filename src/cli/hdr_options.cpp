/*
 * Registers the HDR options on a caller's OptionTable; each taker writes into the caller's
 * HdrOptions by reference, so it must outlive the table's parse.
 */
#include "cli/hdr_options.h"

#include <cstdint>
#include <string_view>

namespace tintra::cli {

void AddHdrOptions(OptionTable& table, HdrOptions& options) {
  constexpr std::string_view kRefusal = "{option}: {choices}, not '{value}'";
  table
      .value("--hdr", ChoiceOf(
                          {"pq", "hlg"},
                          [&](std::size_t transfer) {
                            // --hdr fills both the standalone transfer and intent.transfer; only
                            // --mastering and --peak set intentGiven, so the caller can tell a
                            // bare --hdr from one with an explicit intent.
                            options.transfer = transfer == 0 ? HdrTransfer::Pq : HdrTransfer::Hlg;
                            options.intent.transfer = *options.transfer;
                          },
                          kRefusal))
      .value("--mastering", ChoiceOf(
                                {"P3-D65", "BT.2020"},
                                [&](std::size_t gamut) {
                                  options.intent.mastering =
                                      gamut == 0 ? MasteringGamut::P3D65 : MasteringGamut::Bt2020;
                                  options.intentGiven = true;
                                },
                                kRefusal))
      .value("--peak", WholeNumberIn(100, 10000, [&](std::int64_t peak) {
               // --peak accepts only whole cd/m² from 100 to 10000, stored as a double.
               options.intent.contentPeak = static_cast<double>(peak);
               options.intentGiven = true;
             }));
}

}  // namespace tintra::cli
