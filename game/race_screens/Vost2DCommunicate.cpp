/*
 * Holds the states written through the setters until swap turns the changed ones into list swaps
 * on the effect.
 */
#include "game/race_screens/Vost2DCommunicate.h"

#include "game/screens2d/VostPath.h"

cVost2DCommunicate::cVost2DCommunicate() : cVostEffect(VOST_GAMEPATH("Common_icon_ostrav_status_m_R8A")) {}

cVost2DCommunicate::~cVost2DCommunicate() {
  // Each registration is cleared only while it still points here, so a replacement icon installed
  // earlier stays registered.
  if (iCommIcon::get() == this) iCommIcon::install(nullptr);
  if (iNetIconDisplay::get() == this) iNetIconDisplay::install(nullptr);
}

void cVost2DCommunicate::initialize() {
  fAliveFrames = 0.0f;
  slLinkState = 0;
  slServerState = 0;
  slServiceState = 0;
  slEventState = 0;
  // With -1 as the shown value, even a state of 0 counts as changed at the first swap.
  slShownLink = -1;
  slShownServer = -1;
  slShownService = -1;
  slShownEvent = -1;
  cVostEffect::initialize(0L);
}

void cVost2DCommunicate::swap() {
  struct Row {
    int32_t state;
    int32_t* shown;
    unsigned long group;
  };
  const Row rows[] = {{slLinkState, &slShownLink, 0}, {slServiceState, &slShownService, 2},
                      {slEventState, &slShownEvent, 3}};
  for (const Row& r : rows) {
    if (r.state == *r.shown) continue;
    swapMomlist(kBranch, r.group, static_cast<unsigned long>(r.state), 1L);
    *r.shown = r.state;
  }
}
