// tintra-sim: serves a simulated monitor and meter on pseudo-terminals.
#include <cstdio>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: tintra-sim --monitor PATH --meter PATH --meter-model MODEL [options]\n"
    "\n"
    "Serves a simulated monitor and light meter on pseudo-terminals linked at PATH.\n"
    "\n"
    "Options:\n"
    "  --help       show this text\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  std::fputs("tintra-sim: the device simulator is not built yet (see --help)\n", stderr);
  return 2;
}
