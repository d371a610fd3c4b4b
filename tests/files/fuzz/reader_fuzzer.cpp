// libFuzzer target for one file reader; TINTRA_FUZZ_CHECK names the reader's property check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "files/reader_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = tintra::TINTRA_FUZZ_CHECK({reinterpret_cast<const char*>(data), size});
  if (!broken.empty()) {
    std::fprintf(stderr, "%s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
