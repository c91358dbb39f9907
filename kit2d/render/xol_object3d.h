// The render layer's resources and drawable objects, all render containers (XolContainer):
// XolModel, XolTexture, XolMotion and XolDastelFont wrap what a data instance loads (a scene
// database of shapes, a scene database of textures, an animation database, a text table);
// XolObject3D is what a leaf shows when it shows a 3D model: an animated engine scene object
// over the model's database, drawn with the current matrix and draw attribute, with two
// texture-coordinate offsets, a motion and node-matrix queries. XolMorphMotion is a stateless
// placeholder.
//
// Release: Destroy lists the object for the deletion pass. A model or texture that owns its
// database destroys it at Destroy when delayed release is off
// (ZuvoVelostraSystem::_bEnableDelayRelease), else when the pass finally deletes it; a
// motion's database and a font's text table go at Destroy in all cases.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_chunk_adr.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/render/xol_env.h"

namespace _sSerial {
class _sSceneDatabase;
}
namespace pelu {
class AnimDatabase;
class SceneObject;
}  // namespace pelu
namespace dastel_text_table_kormelin {
class DastelTextTable;
}
class _sTree;

class XolModel : public XolContainer {
public:
  XolModel(void* database, bool owner);
  ~XolModel() override;

  // Destroys the current database, owned or not, then takes db (ownership stays as it was).
  void replaceResource(_sSerial::_sSceneDatabase* db);
  int Destroy();

  _sSerial::_sSceneDatabase* _pDatabase;
  bool _bOwner;
};

class XolTexture : public XolContainer {
public:
  // The chunk is the scene database that holds the textures.
  XolTexture(QetChunk* database, bool owner);
  ~XolTexture() override;

  void replaceResource(_sSerial::_sSceneDatabase* db);
  int Destroy();

  _sSerial::_sSceneDatabase* _pDatabase;
  bool _bOwner;
};

class XolMotion : public XolContainer {
public:
  explicit XolMotion(void* database);
  ~XolMotion() override;

  // The animation's frame count; 0 without a database.
  float GetMaxMotionFrame() const;
  int GetLocalMatrix(QetMatrix*, const XolModel*, float, int32_t) const { return 1; }
  // Destroys the animation database at once.
  int Destroy();

  pelu::AnimDatabase* _pAnimDatabase;
};

class XolMorphMotion {
public:
  void SetFrame(float) {}
  void AddFrame(float) {}
  float GetFrame() const { return 0.0f; }
  float GetMaxMotionFrame() const { return 0.0f; }
};

class XolDastelFont : public XolContainer {
public:
  // The caller's reference to the table passes to the font.
  explicit XolDastelFont(dastel_text_table_kormelin::DastelTextTable* table);
  ~XolDastelFont() override;

  // Releases the table's reference at once.
  int Destroy();

  dastel_text_table_kormelin::DastelTextTable* _pTextTable;
};

class XolObject3D : public XolContainer {
public:
  // A scene object for the current environment's scene manager over the model's database:
  // one tree per skeleton. The texture is not used. Without a model the object has no
  // database and no tree.
  XolObject3D(XolModel* model, XolTexture* texture);
  // Destroys and deletes the scene object.
  ~XolObject3D() override;

  // Applies the texture offsets, the current draw attribute, the sort group and the current
  // matrix to the first tree, then updates and queues every tree. Returns 1.
  int Draw();
  int Destroy();

  // Replaces the animations by the motion's, started in their own play modes from their
  // start frames (no motion: the animations go and none is bound).
  void SetMotion(XolMotion* motion);
  // Evaluates the first animation at the frame. An animation that moves the camera also
  // moves the current environment's camera: with m given, its eye and target are taken
  // through m, up is (0, 1, 0) and the view is rebuilt. Without an animation only the frame
  // is kept.
  void SetFrameMotion(float frame, const QetMatrix* m);
  float GetFrameMotionMax() const { return 0.0f; }

  // The first tree's node count; 0 without one.
  uint32_t GetNodeCount() const;
  // The model-space matrix of node n: L(root) x ... x L(parent) x L(n) of the first tree's
  // local matrices (the identity for a node that does not exist). 0, writing nothing,
  // without a first tree.
  int GetNodeMatrix(QetMatrix* out, int32_t n) const;
  // out := base x the node's model-space matrix.
  int GetNodeConverted(QetMatrix* out, const QetMatrix* base, int32_t n) const;
  // out := the identity moved by t, turned by r and scaled by s (each only when given), times
  // the node's model-space matrix.
  int GetNodeConverted(QetMatrix* out, const KfVector* t, const QetRotation* r, const KfVector* s, int32_t n) const;

  // Layers 0 and 1; any other layer is ignored.
  void SetUvOffset(int32_t layer, float u, float v);
  void SetUvOffset(float u, float v, uint8_t layer) { SetUvOffset(static_cast<int32_t>(layer), u, v); }
  void GetUvOffset(int32_t layer, float* u, float* v) const;
  void GetUvOffset(float* u, float* v, uint8_t layer) const { GetUvOffset(static_cast<int32_t>(layer), u, v); }
  void AddUvOffset(int32_t layer, float du, float dv);
  void AddUvOffset(float du, float dv, uint8_t layer) { AddUvOffset(static_cast<int32_t>(layer), du, dv); }

  // The number of textures of the model's database; 0 without one.
  int32_t GetTextureSurfaceNumber() const;

  void SetLink(XolMotion*, float, float) {}
  void SetLink(float, float) {}
  void SetLink(float) {}
  void ResetLink() {}
  int Attach(XolObject3D*) { return 1; }
  int Detach(XolObject3D*) { return 1; }
  int DetachAll() { return 1; }
  int DrawVolume() { return 1; }
  int DrawVolumeEffector() { return 1; }

  _sSerial::_sSceneDatabase* _pDatabase = nullptr;
  pelu::SceneObject* _pSceneObject = nullptr;
  XolModel* _pModel = nullptr;
  float _frame = 0.0f;
  XolMotion* _pMotion = nullptr;
  float _uvOffsetU[2] = {0.0f, 0.0f};
  float _uvOffsetV[2] = {0.0f, 0.0f};

private:
  // The scene object's first tree, or null.
  _sTree* _firstTree() const;
};
