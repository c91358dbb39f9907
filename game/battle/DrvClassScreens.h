// cClassScreens: the driver-class screens of one production and their storage, as the class
// result and its developer test both use them: the normal screens (the gauge and the notice of
// a result code 1 to 4) or the class-change screens (the change main and panel, and the
// promotion or the demotion), requested, made on the loaded storage, opened on the values
// before, the ceremony's panel, jingle and screens, and all of them given back.
//
// Main thread only.
#pragma once

#include <cstdint>

class cResourceStorage;
class cVostClassNormal;
class cVostClassChangeMain;
class cVostClassChangePanel;
class cVostClassPromote;
class cVostClassDemote;
class cVostClassPrePromote;
class cVostClassPreDemote;
class cVostClassRemainFail;
class cVostClassRemainSuccess;

namespace drvclass {

struct sNotices;

class cClassScreens {
public:
  cClassScreens() = default;
  ~cClassScreens() { release(); }
  cClassScreens(const cClassScreens&) = delete;
  cClassScreens& operator=(const cClassScreens&) = delete;

  // The gauge screen's resources with the notice's of the code; false when a storage exists.
  bool requestNormal(int32_t code);
  // The change screens' resources with the promotion's (of the class after) or the demotion's
  // (of the class before, which starts its own load); false when a storage exists.
  bool requestChange(bool promoted, int32_t levelBefore, int32_t levelAfter);
  // One load step (10 ms) of the storage and, for a demotion, of the demotion's own resources.
  void updateLoad(bool demoted);
  // The storage (and for a demotion the demotion's resources) complete.
  bool isLoaded(bool demoted) const;
  // The gauge screen and the code's notice made; the gauge (the pride points in the top class)
  // and the class shown as before.
  void makeNormal(int32_t code, int32_t levelBefore, int32_t pointsBefore);
  // The change screens and the promotion or demotion made; the gauge or the pride points and
  // the class shown as before.
  void makeChange(bool promoted, int32_t levelBefore, int32_t levelAfter, int32_t pointsBefore);
  sNotices notices() const;

  // The ceremony's first step: the change main's gauge or pride points closed on the values
  // before, the panel lit at the class before and opened.
  void openPanel(int32_t levelBefore, int32_t pointsBefore);
  // The four jingle callbacks, as the delayed-callback manager calls them.
  using JingleCallback = void (*)(void* user, int32_t type, const char* name);
  struct sJingles {
    JingleCallback upSS;
    JingleCallback up;
    JingleCallback downSS;
    JingleCallback down;
  };
  // The class result's own: drvclass::RankUpSS, RankUp, RankDownSS, RankDown.
  static const sJingles kJingles;
  // The promotion's or demotion's jingle callback, delayed to the panel's motion ("RankUpSS"
  // 910 ms into the top class, "RankUp" 600 ms, "RankDownSS" and "RankDown" 800 ms).
  static void requestJingle(bool promoted, int32_t levelBefore, int32_t levelAfter, const sJingles& jingles, void* user);
  // The panel's light moves: on at the class after (promotion) or off at the class before.
  void lightPanel(bool promoted, int32_t levelBefore, int32_t levelAfter);
  // The promotion (at the class after) or the demotion (at the class before) opens.
  void openCeremony(bool promoted, int32_t levelBefore, int32_t levelAfter);
  // The panel, the change main and the promotion or demotion close.
  void closeCeremony(bool promoted, int32_t levelBefore, int32_t levelAfter);

  // Every screen destroyed, then the storage.
  void release();

  cVostClassNormal* pNormal = nullptr;
  cVostClassChangeMain* pChangeMain = nullptr;
  cVostClassChangePanel* pChangePanel = nullptr;
  cVostClassPromote* pPromote = nullptr;
  cVostClassDemote* pDemote = nullptr;
  cVostClassPrePromote* pPrePromote = nullptr;
  cVostClassPreDemote* pPreDemote = nullptr;
  cVostClassRemainFail* pRemainFail = nullptr;
  cVostClassRemainSuccess* pRemainSuccess = nullptr;
  cResourceStorage* pResource = nullptr;
};

}  // namespace drvclass
