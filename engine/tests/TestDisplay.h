// The tests' X display: the private Xvfb that the CTest fixture started. A test that needs it
// calls REQUIRE_TEST_DISPLAY() first; run outside ctest (no fixture) it is skipped.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace testdisplay {

// Points DISPLAY at the fixture's server. Empty on success, else why not.
inline std::string use() {
  const char* file = std::getenv("VANTOR_XVFB_DISPLAY_FILE");
  if (file == nullptr) return "skip";
  std::ifstream in(file);
  std::string number;
  if (!(in >> number) || number.empty()) return std::string("no display number in ") + file;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return "";
}

}  // namespace testdisplay

#define REQUIRE_TEST_DISPLAY()                                                                   \
  do {                                                                                           \
    const std::string why = testdisplay::use();                                                  \
    if (why == "skip") GTEST_SKIP() << "no test display: run through ctest, which starts Xvfb"; \
    ASSERT_TRUE(why.empty()) << why;                                                             \
  } while (0)
