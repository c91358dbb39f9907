// Extra models of a cut: props loaded from a scene database file, drawn semi-transparently with
// the cut's custom shaders (cDemoExtraModel). cDemoExtraModelAnimated moves their parts by a
// node animation (node N moves the model named "N_Shape") and fades their materials through an
// alpha track, frame by frame.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "game/character/DemoResource.h"

class _sModel;
class _sSceneManager;
namespace _sSerial {
class _sSceneDatabase;
class _sState;
}  // namespace _sSerial

class cDemoExtraModel {
public:
  static constexpr unsigned short kSortGroup = 8192;

  cDemoExtraModel() = default;
  virtual ~cDemoExtraModel();
  cDemoExtraModel(const cDemoExtraModel&) = delete;
  cDemoExtraModel& operator=(const cDemoExtraModel&) = delete;

  // False (and empty) when the file does not load.
  bool initialize(const char* path);
  void terminate();
  _sModel* getModel(long i) const;
  long getModelCount() const;
  void draw(_sSceneManager* manager);

  _sSerial::_sSceneDatabase* pDatabase = nullptr;
  std::vector<_sModel*> models;
  std::vector<_sSerial::_sMatrix34> matrices;  // each model's world matrix
};

class cDemoExtraModelAnimated : public cDemoExtraModel {
public:
  static constexpr uint32_t kFLAG_FINISHED = 1u << 0;

  // The pack's records (with the bytes to the pack's end); a null or unchecked material record
  // gives no material track. Returns the model count.
  long initialize(const char* model, const uint8_t* animation, size_t animationBytes, const uint8_t* material,
                  size_t materialBytes);
  // Loose files; an empty material name gives no material track.
  long initialize(const char* model, const char* animation, const char* material);
  long initializeCore();
  void initializeAnimationCore();
  void initializeMaterialCore();
  void terminate();
  long update();
  void update(long target);
  void setFrame(long frame);
  void resetFrame();
  int32_t getFrame() const { return slFrame; }
  bool isFinished() const { return (ulFlags & kFLAG_FINISHED) != 0; }

  cDemoAnimResource animation;
  cDemoAnimIterator iterator;
  std::vector<int32_t> nodeTable;
  cDemoMaterialResource material;
  std::vector<_sSerial::_sState*> materialTable;
  int32_t slFrame = 0;
  uint32_t ulFlags = 0;

private:
  long lastFrame() const;
};
