// The platform's diagnoses while the object lives, kept as their texts; the handler before it
// is put back at its end.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vantortest {

class DiagnosisCapture {
public:
  DiagnosisCapture() : previous_(zuvo::Platform::setDiagnosisHandler(keep)) {
    std::lock_guard<std::mutex> lock(mutex());
    texts().clear();
  }
  ~DiagnosisCapture() { zuvo::Platform::setDiagnosisHandler(previous_); }
  DiagnosisCapture(const DiagnosisCapture&) = delete;
  DiagnosisCapture& operator=(const DiagnosisCapture&) = delete;

  // Every text so far, in order.
  std::vector<std::string> all() const {
    std::lock_guard<std::mutex> lock(mutex());
    return texts();
  }
  // The texts that hold part.
  std::vector<std::string> matching(const std::string& part) const {
    std::vector<std::string> found;
    for (const std::string& text : all()) {
      if (text.find(part) != std::string::npos) found.push_back(text);
    }
    return found;
  }

private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& texts() {
    static std::vector<std::string> t;
    return t;
  }
  static void keep(zuvo::ErrorLevel, const char* text) {
    std::lock_guard<std::mutex> lock(mutex());
    texts().emplace_back(text != nullptr ? text : "");
  }

  zuvo::DiagnosisHandler previous_;
};

}  // namespace vantortest
