// seqAdvExplanation: one explanation show of the attract loop (the licence card, public road,
// network battle, in-store battle, events): its 2D resource loaded in the background, then its
// pages turned on the show's timetable from the end of the load, the closing page shown and
// 1.5 s later the end. The parent signals its mask selects end it at once with their code (the
// attract loop passes every bit). A show that does not load gives no screen: it waits for the
// load, then runs its time with no pages.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"
#include "game/screens2d/VostAdvExplanation.h"

class cResourceStorage;

class seqAdvExplanation : public cSequence {
public:
  static constexpr int32_t kClosingMs = 1500;
  enum PHASE : int32_t { kPHASE_LOAD = 1, kPHASE_PAGES = 2, kPHASE_END = 3 };
  enum STEP : int32_t { kSTEP_FIRST = 0, kSTEP_PAGES = 1, kSTEP_CLOSING = 2 };

  seqAdvExplanation(cVostAdvExplanation::EXPLANATION_TYPE type, uint32_t mask);
  ~seqAdvExplanation() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  bool parentSignalHandler(long sender, long signal, void* data) override;
  void makeName() override;

  cVostAdvExplanation* getScreen() const { return pScreen.get(); }
  int32_t getPage() const { return slPage; }
  int32_t getDeadline() const { return slDeadline; }

  cVostAdvExplanation::EXPLANATION_TYPE eType;
  uint32_t ulMask;
  std::unique_ptr<cResourceStorage> pStorage;
  std::unique_ptr<cVostAdvExplanation> pScreen;
  int32_t slPage = 0;
  int32_t slDeadline = 0;

private:
  void showPage(long page);
  void release();
};
