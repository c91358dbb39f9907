// The renderer tests' test model: "TEST/quad_lit.zfo" loaded through a resource storage stepped
// by 10 ms a frame, as the game's screens load theirs, made a model object (private copies of
// its headers and materials, shader drivers attached by the renderer's driver manager,
// textures made resident) and queued into the game renderer's main pass (10), a metre in front
// of the pass's camera and facing it.
#pragma once

#include <memory>

#include "engine/math/zirn_math.h"

class cModelObject;
class cResourceStorage;

namespace renderer_test {

class TestModelLoader {
public:
  static constexpr const char* kTestModelPath = "./data/TEST/quad_lit.zfo";
  static constexpr unsigned long kTestModelPass = 10;
  static constexpr unsigned long kLoadBudgetMs = 10;

  TestModelLoader();
  ~TestModelLoader();
  TestModelLoader(const TestModelLoader&) = delete;
  TestModelLoader& operator=(const TestModelLoader&) = delete;

  // Starts loading through the storage (once; nothing while it loads or after it was made or
  // failed).
  void requestTestModel();
  // One frame's loading step within `ms` (requesting first when needed); true once made. A
  // missing or broken file ends the loading for good: false.
  bool updateTestModel(unsigned long ms = kLoadBudgetMs);
  // Loads it at once (a blocking read); false when its file is missing.
  bool loadTestModel();
  bool isTestModelFailed() const { return bFailed; }
  const cResourceStorage* getTestModelStorage() const { return pStorage.get(); }
  // Queues it into pass 10 when that pass's packet list is open this frame; false otherwise.
  bool queueTestModel();
  cModelObject* getTestModel() const { return pModel.get(); }
  const _sSerial::_sMatrix34& getTestModelWorld() const { return m3World; }
  // The model and its storage released.
  void release();

private:
  bool finishTestModel();
  bool stepTestModel(bool block, unsigned long ms);

  std::unique_ptr<cResourceStorage> pStorage;  // owns the database
  std::unique_ptr<cModelObject> pModel;
  bool bFailed = false;
  _sSerial::_sMatrix34 m3World = _sSerial::_sMatrix34::unit;
};

}  // namespace renderer_test
