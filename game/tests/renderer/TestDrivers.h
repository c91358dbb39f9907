// Shader drivers for the renderer tests that need a driver but none of a real one's programs:
// one with nothing but the base's behaviour, and one that records what it is asked.
#pragma once

#include <string>
#include <vector>

#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderOptions.h"

namespace renderer_test {

// The base's behaviour alone: no sources, no samplers, materials left as they are.
class PlainDriver : public iShaderDriver {
public:
  explicit PlainDriver(const char* name = "plain") : iShaderDriver(name) {}
  void initialize() override {}
  void destroy() override {}
  void compile(bool) override {}
  void updateMaterial(_sSerial::_sState*, const tShaderOptions*) override {}
  const char* getSamplerName(_sScene::TEXTURE_TYPE) const override { return nullptr; }
};

// Writes "<what> <name>" into a shared log for every preparation, pass reset and its own
// deletion, and keeps the options it was given (null kept as an empty entry).
class RecordingDriver : public PlainDriver {
public:
  struct Update {
    _sSerial::_sState* state;
    const tShaderOptions* options;  // as passed, to tell a stored copy from the caller's map
    tShaderOptions values;          // their contents at the call
  };

  RecordingDriver(const char* name, std::vector<std::string>* log) : PlainDriver(name), log_(log) {}
  ~RecordingDriver() override { note("deleted"); }
  void updateMaterial(_sSerial::_sState* state, const tShaderOptions* options) override {
    updates.push_back({state, options, options != nullptr ? *options : tShaderOptions{}});
    note("update");
  }
  void resetStatus() override { note("reset"); }

  std::vector<Update> updates;

private:
  void note(const char* what) {
    if (log_ != nullptr) log_->push_back(std::string(what) + " " + getName());
  }
  std::vector<std::string>* log_;
};

}  // namespace renderer_test
