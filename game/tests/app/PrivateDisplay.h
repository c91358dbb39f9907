// An X server of a test's own (tools/xvfb-fixture.sh in a folder of the test's), with DISPLAY
// pointed at it while the object lives. The program's window is titled "Vantor", which the
// engine's own program test looks for on the shared test display: tests that open that window
// run on a server of their own. Also the card unit mailbox key of a test's own.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace gametest {

class PrivateDisplay {
public:
  explicit PrivateDisplay(const std::string& dir) : dir_(dir) {
    const std::string command = std::string(VANTOR_XVFB_FIXTURE) + " start " + dir_ + " >/dev/null";
    if (std::system(command.c_str()) != 0) return;
    std::ifstream in(dir_ + "/display");
    std::string number;
    if (!(in >> number)) return;
    const char* before = std::getenv("DISPLAY");
    if (before != nullptr) saved_ = before;
    hadDisplay_ = before != nullptr;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    up_ = true;
  }
  ~PrivateDisplay() {
    if (!up_) return;
    if (hadDisplay_) {
      setenv("DISPLAY", saved_.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
    const std::string command = std::string(VANTOR_XVFB_FIXTURE) + " stop " + dir_ + " >/dev/null";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "the private X server did not stop\n");
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  bool up() const { return up_; }

private:
  std::string dir_;
  std::string saved_;
  bool hadDisplay_ = false;
  bool up_ = false;
};

// A card unit mailbox key of this test process's own, for the program it starts: the key is
// machine-wide, and on the default one a cabinet running beside the test (./run.sh, another
// test's card unit) would answer for the program's card unit, or vanish under it.
inline std::string ownCardUnitKey() { return std::to_string(70000 + getpid() % 20000); }

}  // namespace gametest
