// cCarTireModel: the four wheels of a car. Per wheel a tyre object (tyre, rim and disc,
// turning with the wheel) and a caliper object (steering and riding with the wheel but not
// turning). The wheel matrices come from the car state; the right-hand wheels are the
// left-hand model turned half a turn about y, every wheel is pushed out by its fender offset,
// and each tyre's brake heat drives its "_heat" materials.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "game/renderer/ShaderOptions.h"

class cCarObject;
class cCarState;
class cShadowModelObject;
class iCarObjectCombiner;
class iTextureCombiner;
class cResourceList;
class cResourceStorage;
struct cCarParts;
namespace _sSerial {
struct _sColor8;
}

class cCarTireModel {
public:
  static constexpr int32_t kWheels = 4;
  // Wheel order: "FL", "FR", "RL", "RR".
  static const char* const s_szBodySuffix[kWheels];
  // A tyre part with this flag bit has its own model for the right-hand wheels.
  static constexpr uint32_t kFLAG_RIGHT_MODEL = 1u << 8;

  cCarTireModel();
  virtual ~cCarTireModel();
  cCarTireModel(const cCarTireModel&) = delete;
  cCarTireModel& operator=(const cCarTireModel&) = delete;

  // Tyre parts (ids below 0x4000) and brake calipers (0x9400-0x94FF).
  static bool isHandledParts(uint16_t partId);
  // The model files of a handled part that the car database reports present, kind 0.
  static void getResourceFileName(const cCarParts* parts, const char* baseDirectory, cResourceList* list);

  // Rebuilds the objects from the parts list; models the storage does not hold stay empty.
  void initialize(const std::vector<const cCarParts*>& parts, cResourceStorage* storage, const char* carDirectory,
                  unsigned char shadowMapIndex, const tShaderOptions* options);
  // Eight empty objects following unit matrices, no fender offsets.
  void initialize();
  void destroy();

  void update(const cCarState* state);
  void draw();
  void drawBackMirrorModel();

  // Merges each wheel's tyre and caliper shapes into combined objects and the tyre's shadow
  // shapes into a combined shadow copy (merged in object space, then following the wheel's
  // matrices again). True only when all twelve combines succeeded; the owner switches
  // setEnableCombinedObject by the result. The combiners come through iCarPartsSeam.
  bool combine(const tShaderOptions* options, iTextureCombiner* textures, unsigned long shadowMapIndex);
  // The combined objects of a wheel; null before a successful combine of that wheel.
  cCarObject* getCombinedTireObject(int32_t wheel) const;
  cCarObject* getCombinedCaliperObject(int32_t wheel) const;
  cShadowModelObject* getCombinedShadowObject(int32_t wheel) const;

  // Low four bits: 0 nothing, 1-3 the front offset, 4-15 the rear offset code - 3.
  void setFenderOffset(unsigned long code);
  void setShadowMapIndex(unsigned long slot);
  void setSceneManager(unsigned long id);
  void setEnableEffectColor(bool on);
  void setEffectColor(const _sSerial::_sColor8& colour);
  void setSortGroupOffset(unsigned short offset);
  void updateAttachedMaterial(const tShaderOptions* options);

  void setEnableDrawShadow(bool on) { enableDrawShadow = on; }
  void setEnableClipShadow(bool on) { enableClipShadow = on; }
  bool isEnableClipShadow() const { return enableClipShadow; }
  void setEnableVisible(bool on) { visible = on; }
  bool isVisible() const { return visible; }
  void setEnableCombinedObject(bool on) { enableCombinedObject = on; }
  bool isEnableCombinedObject() const { return enableCombinedObject; }

  // Objects that exist: tyres 0-3, calipers 4-7.
  unsigned long getCarObjectNumber() const;
  cCarObject* getCarObject(unsigned long i) const;

  uint8_t getFrontFenderOffset() const { return frontFenderOffset; }
  uint8_t getRearFenderOffset() const { return rearFenderOffset; }
  const _sSerial::_sMatrix34& getHubMatrix(int32_t wheel) const { return hubMatrix[wheel]; }
  const _sSerial::_sMatrix34& getSpinMatrix(int32_t wheel) const { return spinMatrix[wheel]; }

  // The material debugger is never built into the cabinet; the hooks find no debugger.
  void addMaterialToDebugger(const std::string& name);
  void removeMaterialFromDebugger();

private:
  void makeObjects();
  // The eight objects that exist, tyres then calipers.
  template <class F>
  void forEachObject(F&& f) const;
  // The eight combined objects that exist, tyres then calipers.
  template <class F>
  void forEachCombinedObject(F&& f) const;
  // Switch-applied settings: the combined objects while they are drawn, else the objects.
  template <class F>
  void forEachDrawnObject(F&& f) const;
  void destroyCombiners(int32_t wheel);

  cCarObject* tireObjects[kWheels] = {};
  cCarObject* caliperObjects[kWheels] = {};
  iCarObjectCombiner* tireCombiners[kWheels] = {};
  iCarObjectCombiner* caliperCombiners[kWheels] = {};
  iCarObjectCombiner* tireShadowCombiners[kWheels] = {};
  uint8_t frontFenderOffset = 0;  // steps of 0.01
  uint8_t rearFenderOffset = 0;   // steps of 0.02
  bool enableCombinedObject = false;
  bool enableDrawShadow = false;
  bool enableClipShadow = false;
  bool visible = true;
  _sSerial::_sMatrix34 hubMatrix[kWheels];
  _sSerial::_sMatrix34 spinMatrix[kWheels];
  // What the objects follow while their shapes are merged.
  _sSerial::_sMatrix34 combineMatrix = _sSerial::_sMatrix34::unit;
  void* pMaterialDebugger = nullptr;  // never set in the cabinet build
};
