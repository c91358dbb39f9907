// The force field: its plane sets and vortices, and the per-frame copy.
#include "game/particles/ForceField.h"

#include "game/particles/Planes.h"

// Owns two heap arrays, plane sets and vortices, each kept with a count that is zero while its
// pointer is null. Creating an array first frees the old one, so these calls may be repeated, and
// the destructor needs no earlier destroy. Pointers handed out by the getters stop being valid
// once their array is rebuilt.
cForceField::~cForceField() { destroy(); }

void cForceField::initialize() { destroy(); }

void cForceField::destroy() {
  destroyVortex();
  destroyPlanes();
}

cPlanes* cForceField::getPlanes(uint32_t index) const { return &pPlanes[index]; }

void cForceField::createPlanes(uint32_t n) {
  destroyPlanes();
  if (n == 0) return;
  pPlanes = new cPlanes[n];
  for (uint32_t i = 0; i < n; ++i) pPlanes[i].initialize(0);
  ulPlanesNumber = n;
}

void cForceField::destroyPlanes() {
  for (uint32_t i = 0; i < ulPlanesNumber; ++i) pPlanes[i].destroy();
  delete[] pPlanes;
  pPlanes = nullptr;
  ulPlanesNumber = 0;
}

void cForceField::createVortex(uint32_t n) {
  destroyVortex();
  if (n == 0) return;
  pVortex = new sVortex[n];
  ulVortexNumber = n;
}

void cForceField::destroyVortex() {
  delete[] pVortex;
  pVortex = nullptr;
  ulVortexNumber = 0;
}

void cForceField::copy(const cForceField& source) {
  if (&source == this) return;
  // Plane sets are rebuilt only when the counts differ, so with equal counts pointers from
  // getPlanes survive the copy.
  if (ulPlanesNumber != source.ulPlanesNumber) createPlanes(source.ulPlanesNumber);
  for (uint32_t i = 0; i < ulPlanesNumber; ++i) pPlanes[i].copy(source.pPlanes[i]);
  if (ulVortexNumber != source.ulVortexNumber) {
    destroyVortex();
    if (source.ulVortexNumber == 0) return;
    createVortex(source.ulVortexNumber);
  }
  for (uint32_t i = 0; i < ulVortexNumber; ++i) pVortex[i] = source.pVortex[i];
}
