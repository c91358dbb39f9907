// cVostCardInput: the screens on which a player buying a new card makes the driver: avatar
// select, name entry, home-area select with its list, the privacy notice and the confirmation
// of the chosen home area. The card-creation sequence loads the two resources through a
// storage, makes the sub-panels (hidden and stopped) and drives them; every decision, timer
// and card operation stays with the sequence.
#pragma once

#include <cstdint>

class cRawVostEffect;
class cResourceStorage;
class cVostAvatorSelect;
class cVostHomeMenu;
class cVostHomeSelect;
class cVostNameEntry;
class VelkDataInst;
namespace _sSerial {
class _sTexture;
}

class cVostCardInput {
public:
  static constexpr int32_t kPrivacyCloseMs = 500;

  cVostCardInput() = default;
  ~cVostCardInput() { destroy(); }
  cVostCardInput(const cVostCardInput&) = delete;
  cVostCardInput& operator=(const cVostCardInput&) = delete;

  // Once: the storage of the two resources; 1 when made, 0 when one exists.
  int32_t requestLoad();
  void updateLoadResource();
  bool isCompletedLoad() const;
  // The seven sub-panels, hidden and stopped (after the load).
  void createEffect();
  void initialize() {}
  void setCursor(int32_t cursor);
  void update();

  void startAvator();
  void endAvator();
  void setMaleTexture(_sSerial::_sTexture* texture);
  void setFemaleTexture(_sSerial::_sTexture* texture);
  void decideAvator();

  void startNameEntry();
  void endNameEntry();
  int32_t execNameEntry() const;
  const char* getEnteredName() const;
  void drawNameEntry() {}
  void setTimeup();
  bool isPauseTime() const;

  void startHomeSelect();
  void endHomeSelect();
  void decideHomeSelect();

  void startPrivacyPolicy();
  void endPrivacyPolicy();

  void startYourHomeArea();
  void endYourHomeArea();
  void setHomeAreaName(const char* sjis);
  void setDrivarName(const char* sjis);
  void setTexture(_sSerial::_sTexture* texture);

  void destroy();

  // ---- Fields, in order ----
  cVostAvatorSelect* pAvator = nullptr;
  cVostNameEntry* pNameEntry = nullptr;
  cVostHomeSelect* pHomeSelect = nullptr;
  cVostHomeMenu* pHomeMenu = nullptr;
  cRawVostEffect* pPrivacy = nullptr;
  cRawVostEffect* pHomeArea = nullptr;
  cRawVostEffect* pHomeAreaSub = nullptr;
  int32_t slCursor = 0;
  int32_t slPrivacyClose = -1;
  bool bPrivacyClosed = false;
  cResourceStorage* pStorage = nullptr;

private:
  VelkDataInst* instance(const char* name) const;
  void putPolicy();
};
