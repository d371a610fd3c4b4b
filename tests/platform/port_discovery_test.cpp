/*
 * Checks port enumeration against a fake sysfs tty tree built in a temporary directory. A tty
 * counts as a port only if it has a device subdirectory and no type file reading 0. Found names
 * become /dev paths in natural order and follow the command-line ports, with duplicates dropped.
 * The list holds at most PortList::kCapacity names and counts the ones it had to leave out.
 */
#include "platform/port_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tintra {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A throw-away /sys/class/tty look-alike.
class FakeSysfs : public ::testing::Test {
 protected:
  // The directory name carries the run's random seed and the test's name, so separate runs and
  // tests do not share a tree. A leftover from an earlier run is removed first.
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("tintra-sysfs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  // A tty entry; with a device behind it unless `device` is false; `type` as serial core writes it.
  void addTty(const std::string& name, bool device = true, const std::string& type = "") {
    fs::create_directories(root / name);
    if (device) fs::create_directories(root / name / "device");
    if (!type.empty()) std::ofstream(root / name / "type") << type << "\n";
  }

  fs::path root;
};

TEST_F(FakeSysfs, ListsDevicesInNaturalOrderAfterCommandLinePorts) {
  addTty("ttyS10", true, "4");
  addTty("ttyS2", true, "4");
  addTty("ttyS3", true, "0");  // a serial-core placeholder with no UART
  addTty("ttyUSB0");
  addTty("tty0", false);  // virtual console: no device
  addTty("ptmx", false);

  const PortList list =
      EnumeratePorts({"/tmp/sim-monitor", "/dev/ttyS2", "/tmp/sim-monitor"}, root);
  // /dev/ttyS2 appears once, in its command-line place. ttyS3 is dropped for its type of 0, and
  // tty0 and ptmx for having no device. ttyS10 sorts after ttyS2 by number, not by character.
  EXPECT_EQ(list.names, (Names{"/tmp/sim-monitor", "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0"}));
  EXPECT_EQ(list.omitted, 0u);
}

// One command-line name plus 40 devices is 41. The first 32 in order are kept, ending at ttyUSB30,
// and the other 9 are counted as omitted.
TEST_F(FakeSysfs, KeepsTheFirstThirtyTwoAndCountsTheRest) {
  for (int i = 0; i < 40; ++i) addTty("ttyUSB" + std::to_string(i));
  const PortList list = EnumeratePorts({"/tmp/extra"}, root);
  ASSERT_EQ(list.names.size(), PortList::kCapacity);
  EXPECT_EQ(list.names.front(), "/tmp/extra");
  EXPECT_EQ(list.names[1], "/dev/ttyUSB0");
  EXPECT_EQ(list.names.back(), "/dev/ttyUSB30");
  EXPECT_EQ(list.omitted, 9u);
}

// A tree that does not exist is not an error: the command-line names are returned on their own.
TEST_F(FakeSysfs, MissingTreeGivesOnlyCommandLinePorts) {
  EXPECT_TRUE(EnumeratePorts({}, root / "absent").names.empty());
  EXPECT_EQ(EnumeratePorts({"/dev/pts/4"}, root / "absent").names, (Names{"/dev/pts/4"}));
}

}  // namespace
}  // namespace tintra
