// The flow log (VANTOR_FLOW_LOG) of one test, in a private folder: set while the capture lives,
// unset after; its lines read back as they stand.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/TempDir.h"

namespace vantortest {

class FlowLogCapture {
public:
  explicit FlowLogCapture(const std::string& prefix) : temp_(prefix), path_(temp_.file("flow.log")) {
    ::setenv("VANTOR_FLOW_LOG", path_.c_str(), 1);
  }
  ~FlowLogCapture() { ::unsetenv("VANTOR_FLOW_LOG"); }
  FlowLogCapture(const FlowLogCapture&) = delete;
  FlowLogCapture& operator=(const FlowLogCapture&) = delete;

  bool made() const { return temp_.made(); }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  int count(const std::string& line) const {
    const std::vector<std::string> all = lines();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
  }
  bool has(const std::string& line) const { return count(line) > 0; }

private:
  TempDir temp_;
  std::string path_;
};

}  // namespace vantortest
