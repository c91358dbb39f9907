// iCommIcon: the network status icon of the 2D screens (cVost2DCommunicate) as the network
// status monitor drives it: four values, then swap applies the changes. The 2D layer installs
// it when its screens exist; until then get() is null and the monitor computes the values only.
#pragma once

#include <cstdint>

class iCommIcon {
public:
  virtual ~iCommIcon() = default;
  virtual void setStoreMatch(int32_t unavailable) = 0;
  virtual void setOnlineMatch(int32_t unavailable) = 0;
  virtual void setService(int32_t state) = 0;
  virtual void setEvent(int32_t state) = 0;
  virtual void swap() = 0;

  static iCommIcon* get() { return _pInstalled; }
  static void install(iCommIcon* icon) { _pInstalled = icon; }

private:
  static inline iCommIcon* _pInstalled = nullptr;
};
