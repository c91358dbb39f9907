// seqVelostra: the developer menu's "Velostra test". It keeps a list of named 2D screen objects
// and ends at its first tick; its exit destroys and deletes the objects of the list (entries
// without one are skipped). seqVelostra::_pMy is the running instance, or null.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/Sequence.h"

class cVostObject;

class seqVelostra : public cSequence {
public:
  struct sEntry {
    std::string strName;
    cVostObject* pObject = nullptr;  // owned; may be null
    std::string strText;
  };
  struct sText {
    std::string strText;
    int32_t slWord = 0;
  };
  static constexpr int kStateWords = 7;

  seqVelostra();
  ~seqVelostra() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}

  static seqVelostra* _pMy;

  std::vector<sEntry> vEntry;
  std::vector<sText> vText;
  int32_t aslState[kStateWords] = {};
};
