// cCarObject: one part model of a car (body, bumper, lamp, plate, wheel). A shadowing object
// that follows a world matrix kept elsewhere (a render node's), decides its shadow casters by
// shape and shader names, drives its lamp and glow materials' opacity by group, shifts its
// sort groups while drawing, and answers the box, enumeration and retexturing requests of
// the car's combiners.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "game/renderer/ShadowingObject.h"

class _sShader;
class iPartsTexture;
namespace _sSerial {
struct _sColor8;
}

class cCarObject : public cShadowingObject {
public:
  static const char* const s_szNonShadowCaster;  // "noshadow_"
  static const char* const s_szShadowCaster;     // "shadow_"

  // The dynamic material groups, by the end of the material's name.
  enum : uint32_t {
    kDYNAMIC_BRAKE = 0,  // "_brake"
    kDYNAMIC_ON = 1,     // "_on"
    kDYNAMIC_HOLE = 2,   // "_hole"
    kDYNAMIC_HEAT = 3,   // "_heat"
    kDYNAMIC_ON_RR = 4,  // "_on_Rr"
    kDYNAMIC_GROUP_NUM = 5,
  };
  struct sDynamicMaterialGroup {
    std::vector<_sSerial::_sState*> materials;  // not owned
    float fOpacity = 0.0f;                      // kept in [0, 1] by the owner
  };

  cCarObject() = default;
  ~cCarObject() override;

  bool arrange(const tShaderOptions* options) override;
  void update() override;
  void draw() override;
  void destroy() override;
  void setMaterial(cMaterial* material) override;
  void resetMaterial() override;
  bool isShadowShape(const _sSerial::_sShape* shape) const override;
  // Every model to the back mirror's scene manager, then the shadow work.
  virtual void drawBackMirrorModel();

  static bool _isShadowShape(const _sSerial::_sShape* shape);
  // Ascending fill type of the shapes' materials.
  static void sortWithFill(std::vector<_sSerial::_sShape*>& shapes);

  // The group opacities into their materials (opacity x 255, truncated).
  void updateMaterial();
  void extractDynamicMaterials();
  // The matrix the models, the shadow model and the clippers follow; null: the own one.
  void entryWorldMatrix(_sSerial::_sMatrix34* matrix);
  _sSerial::_sMatrix34* getWorldMatrixPtr() { return pWorldMatrix != nullptr ? pWorldMatrix : &ownWorldMatrix; }
  void setSortGroupOffset(unsigned short offset) { usSortGroupOffset = offset; }
  unsigned short getSortGroupOffset() const { return usSortGroupOffset; }
  unsigned short getSortGroup() const;
  void updateAttachedMaterial(const tShaderOptions* options);
  void setEnableEffectColor(bool on);
  void setEffectColor(const _sSerial::_sColor8& colour);
  // The box of every model's header box in the object's own coordinates; false without models.
  bool calcAABB(_sSerial::_sVector3d& min, _sSerial::_sVector3d& max) const;
  void enumCurrentShape(std::set<_sSerial::_sShape*>& shapes) const;
  void enumCurrentShapeHeader(std::set<_sSerial::_sShapeHeader*>& headers) const;
  void enumCurrentMaterial(std::set<_sSerial::_sState*>& materials) const;
  // Database material -> the object's copy of it (null when none was made).
  void getMaterialMap(std::map<_sSerial::_sState*, _sSerial::_sState*>& map) const;
  void replaceTexture(iPartsTexture* parts);
  // The shapes' and headers' stored bounds recomputed from their vertices.
  void recalcBoundary();
  // One model per engine shader, its sort group from the map (0 for a shader not in it).
  void assignSortGroupByShader(const std::map<_sShader*, unsigned short>& sortGroups);
  void destroyShaderedHeaders();

  sDynamicMaterialGroup& getDynamicMaterialGroup(uint32_t group) { return aDynamicMaterial[group]; }
  const std::vector<_sSerial::_sShapeHeader*>& getShaderedHeaders() const { return shaderedHeaders; }

  // Chosen by the car model; the object does not read it.
  bool bVisible = true;
  // The part id of the render node the object follows (0xFFFF: none).
  uint16_t usPartsID = 0xFFFF;

private:
  _sSerial::_sMatrix34* pWorldMatrix = nullptr;
  unsigned short usSortGroupOffset = 0;
  sDynamicMaterialGroup aDynamicMaterial[kDYNAMIC_GROUP_NUM];
  std::vector<_sSerial::_sShapeHeader*> shaderedHeaders;
};
