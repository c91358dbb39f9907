// cShadowCarObjectCombiner: the car's shadow caster, a stripped-down copy of the same sources
// as the car object combiner: positions only, every shadow-casting shape of every part in car
// space and merged into one triangle strip, one "shadowMap" material, one draw, wrapped in a
// shadow model object.
#pragma once

#include "game/carmodel/CarObjectCombiner.h"

class cShadowModelObject;
namespace _sSerial {
class _sDisplayList;
class _sGeometry;
class _sSceneDatabase;
class _sState;
}  // namespace _sSerial

class cShadowCarObjectCombiner : public iCarObjectCombiner {
public:
  cShadowCarObjectCombiner() = default;
  ~cShadowCarObjectCombiner() override;
  cShadowCarObjectCombiner(const cShadowCarObjectCombiner&) = delete;
  cShadowCarObjectCombiner& operator=(const cShadowCarObjectCombiner&) = delete;

  // Builds the shadow copy. False, with nothing built, when no shape casts a shadow or the
  // casters hold more vertices than one 16-bit strip can index. An earlier result is not
  // freed: run destroy first.
  bool combine(const tShaderOptions* options);
  cShadowModelObject* getCombinedObject() const { return pCombinedObject; }
  // Empties the source list and frees everything built; may run again.
  void destroy() override;

  _sSerial::_sGeometry* getGeometry() const { return pGeometry; }
  _sSerial::_sDisplayList* getDisplayList() const { return pDisplayList; }
  _sSerial::_sSceneDatabase* getSceneDatabase() const { return pSceneDatabase; }

private:
  _sSerial::_sSceneDatabase* pSceneDatabase = nullptr;
  _sSerial::_sGeometry* pGeometry = nullptr;
  _sSerial::_sDisplayList* pDisplayList = nullptr;
  _sSerial::_sState* pState = nullptr;
  cShadowModelObject* pCombinedObject = nullptr;
};
