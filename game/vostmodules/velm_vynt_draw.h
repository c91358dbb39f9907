// _velmVyntDraw (2015): the models of the leaf's first resource shown with the 2D transform of
// the leaf on a scene manager its block chooses, tinted through the car shaders' colour
// parameter ("zuvoSA_color") with the leaf colour (alpha at most 230 of 255) or the leaf's
// second colour. It joins the leaf's draw pass only after its first exec call, when its model
// set exists.
//
// Parameter block: 0 draw switch (0 draws nothing), 4 colour source (0 the leaf colour, 2 none,
// others the second colour), 8 scene manager (1: 12, car specular; 2: 11, road specular; 3: 16,
// projected shadow; else 10, main). Not filed in the global space.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostModule.h"

class cMomModel;
class cVyntModel;
namespace _sSerial {
class _sSceneDatabase;
}

class _velmVyntDraw : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2015;
  static constexpr uint32_t kLayoutBytes = 12;

  _velmVyntDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // Detaches the shader drivers of the first resource's database, then destroys the model set
  // (which detaches them again) and the container.
  ~_velmVyntDraw() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  // The model set and container made afresh, tinted, and the draw pass joined.
  void ExecCalling1st(QetMatrix* m, float step) override;
  // The set's world matrix follows the leaf.
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // The scene manager number of a block's code.
  static uint32_t sceneManagerOf(int32_t code);

  cMomModel* pModel = nullptr;
  cVyntModel* pContainer = nullptr;
  uint32_t ulSceneManager = 10;
};
