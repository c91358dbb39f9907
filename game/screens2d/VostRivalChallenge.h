// cVostRivalChallenge: the notice panel of a rival's challenge: the challenger's picture and
// name and four lines of text, on one of three panel resources.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cResourceList;
class cResourceStorage;

class cVostRivalChallenge : public cRawVostEffect {
public:
  enum RESOURCE_TYPE : int32_t { kTYPE_A = 0, kTYPE_B = 1, kTYPE_C = 2 };
  static constexpr int32_t kLines = 4;

  static const char* resourceName(int32_t type);
  static void addResourceList(int32_t type, const char* sjisName, cResourceList* list);
  using cRawVostEffect::initialize;
  bool initialize(int32_t type, const char* sjisName, cResourceStorage* storage);
  void setText(int32_t line, const char* sjis);
  void open();
  void showDialog();
  void close();

  int32_t slType = -1;
  const char* pszName = nullptr;
  const char* apszText[kLines] = {};

private:
  void putTexts();
};
