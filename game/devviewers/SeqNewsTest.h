// seqNewsTest ("NewsTest"): the developer sequence meant for the attract loop's news windows.
// As built it shows nothing: it waits in its first phase until Escape (port 1) or the window's
// close request ends it. Nothing makes its four news windows.
#pragma once

#include "game/app/Sequence.h"

class cVostAdvMessage;

class seqNewsTest : public cSequence {
public:
  static constexpr int kWindows = 4;

  seqNewsTest() = default;
  ~seqNewsTest() override;

  void onCreate(void*) override {}
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  void tickInitialize();
  void tickShowNews() {}
  void drawInitialize() {}
  void drawShowNews() {}

  bool isStarted() const { return bStarted; }

private:
  void deleteWindows();

  cVostAdvMessage* apWindow[kWindows] = {};
  bool bStarted = false;
};
