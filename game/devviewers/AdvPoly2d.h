// cAdvPoly2d: a 2D rectangle overlay. exec makes a cAdvTaskPoly2d (a cAdvTaskPoly2dTex when a
// texture file is named), hands it the entity's operators (the task owns them from then on) and
// its sort group, blend mode, origin and duration, and appends it to the mixer's task list.
#pragma once

#include <cstdint>

#include "game/devviewers/AdvEntity.h"

class cPetitTaskManager;

class cAdvPoly2d : public cAdvEntity {
public:
  static constexpr int32_t kPathSize = 128;
  static constexpr int32_t kDefaultDuration = 500;
  enum CORNER : int32_t { kUL = 0, kUR = 1, kLL = 2, kLR = 3, kCorners = 4 };

  explicit cAdvPoly2d(cPetitTaskManager* tasks) : pTasks(tasks) {}
  ~cAdvPoly2d() override;

  ENTITYID identify() const override { return kENTITYID_POLY2D; }
  void exec() override;

  // By the origin words ("UPPER_LEFT" 0 ... "LOWER_RIGHT" 8); another word gives 0.
  void setOrigin(const char* word);
  // "BLEND" 0, "ADD" 1; another word leaves it.
  void setBlendMode(const char* word);
  void setDuration(const char* text);
  void setTexture(const char* path);
  // "FIX" v: a constant float; another word: null.
  static cActFloat* createSizeOperator(const char* const* words, int32_t count);
  // Each replaces (and destroys) the operator held before.
  void setColorOperator(cActColor8* op);
  void setPositionOperator(cActVector2d* op);
  void setWidthOperator(cActFloat* op);
  void setHeightOperator(cActFloat* op);
  void setTexCoordOperator(CORNER corner, cActVector2d* op);

  cPetitTaskManager* pTasks = nullptr;
  cActColor8* pColor = nullptr;
  cActVector2d* pPosition = nullptr;
  cActFloat* pWidth = nullptr;
  cActFloat* pHeight = nullptr;
  int32_t slSortGroup = 0;
  int32_t slBlendMode = 0;
  int32_t slOrigin = 0;
  int32_t slDuration = kDefaultDuration;
  char szTexture[kPathSize] = {};
  cActVector2d* apTexCoord[kCorners] = {};
};
