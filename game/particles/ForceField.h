// cForceField: the world the particles move in: one plane set per car (index = the plane-set
// index a seed carries) that sparks and roadside debris bounce off, and a list of vortices
// that the developer particle viewer places (no particle kind reads them). The particle system
// keeps a live field, which the race's effects rewrite every frame, and a snapshot copied from
// it once per frame for the update task; copies reuse the storage while the counts stay.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"

class cPlanes;

class cForceField {
public:
  struct sVortex {
    _sSerial::_sVector3d vPosition = {0.0f, 0.0f, 0.0f};
    _sSerial::_sVector3d vAxis = {0.0f, 0.0f, 1.0f};
    float fPeakStrength = 0.005f;
    float fFallOff = 0.2f;
    float fSquaredRange = 2.5f;
    float fSuction = 0.095f;
  };

  cForceField() = default;
  ~cForceField();
  cForceField(const cForceField&) = delete;
  cForceField& operator=(const cForceField&) = delete;

  // Both free the vortices and the plane sets (counts 0).
  void initialize();
  void destroy();
  // n empty plane sets in place of the old ones (none for 0).
  void createPlanes(uint32_t n);
  void destroyPlanes();
  // n vortices with the defaults in place of the old ones (none for 0).
  void createVortex(uint32_t n);
  void destroyVortex();
  // This field made equal to the source, allocating only where a count differs.
  void copy(const cForceField& source);

  uint32_t getPlanesNumber() const { return ulPlanesNumber; }
  // Plane set index, below getPlanesNumber().
  cPlanes* getPlanes(uint32_t index) const;
  uint32_t getVortexNumber() const { return ulVortexNumber; }
  sVortex* getVortex(uint32_t index) const { return &pVortex[index]; }

private:
  uint32_t ulPlanesNumber = 0;
  cPlanes* pPlanes = nullptr;
  uint32_t ulVortexNumber = 0;
  sVortex* pVortex = nullptr;
};
