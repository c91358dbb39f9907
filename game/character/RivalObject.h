// cRivalObject: one animated driver character. Its meshes come from the character's scene
// database, shared through the character resource (cRivalObject::cResource,
// game/character/RivalObjectResource.h) and posed by an animation-library scene object; the
// model clones what it changes per instance (materials, shape headers, blend-shape meshes and
// their display lists), so that several models of one character show different expressions
// at once. On top of the plain meshes it draws:
//   - expressions: a face and a mouth shape choose blend targets of the blend-shape meshes
//     (through the resource's geometry blenders) and a pair of replacement textures;
//   - ink outlines: an edge model beside every skinned mesh that has outline geometry in the
//     edge resource, whose quads follow a blended face;
//   - self-shadowing: shadow-map copies of the face, front hair, hair and neck meshes into the
//     character shadow manager, with shadow clippers around the head;
//   - a ground shadow at the node "Shadow", with the scene's shared shadow model;
//   - switchable eyes, hand shapes (ten a side), tails and misted glasses;
//   - an outline transparency that follows the character's size on the screen.
//
// The conventions of a character's scene database it relies on:
//   blend-shape mesh   a shape header whose flag has kFLAG_BLEND_GEOMETRY (2)
//   self-shadowing     a header name holding "_face", "_fronthair", "_hair" or "_neck"
//   W2 material        a state whose shaderDesc has bit 8: "zorletaSW2" / "zorletaW2", else
//                      "zorletaS"
//   hand shape         a model name holding "_te_", decimal digits (the shape), then a letter:
//                      "R" the right hand, any other the left
//   eye set            the children of the node "eye_ctrl", each named with "_EX" and a decimal
//                      eye number; the model nodes among a child's children form the set
//   tail               a model name holding "_osage_" and a decimal tail number
//   lens               a transparent state whose name holds "_lens"
//   head, ground       the node "Head"; the first scene node whose name holds "Shadow"
//   outline            an edge display list named like a mesh's display list; its vertex index
//                      table and the blended mesh geometry named the same
//
// The data is outside input: a hand shape of 10 or more is skipped, an outline group outside
// two to four indices or with an index beyond its mesh drops that refresh (the static outline
// stays), the quads of the groups must fit the outline geometry, a header whose name leaves no
// room for "_shadow" within 127 characters gets no shadow-map copy, an "eye_ctrl" child
// without "_EX" is skipped, a replacement texture index beyond the table sets nothing, a blend
// mesh without a blender of its name is skipped, and blending never reads or writes past the
// targets or the geometry. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/character/EdgeResource.h"

class _sModel;
class _sTree;
class _sVertexBlendModel;
class cShaderState;
class cShadowClipper;
namespace _sSerial {
class _sDisplayList;
class _sGeometry;
class _sShapeHeader;
class _sState;
}  // namespace _sSerial
namespace pelu {
class SceneObject;
}

class cRivalObject {
public:
  enum HAND_SIDE_ID : uint32_t {
    HAND_SIDE_RIGHT = 0,
    HAND_SIDE_LEFT = 1,
    HAND_SIDE_MAX = 2,
  };
  enum HAND_SHAPE_ID : uint32_t {
    HAND_SHAPE_0 = 0,
    HAND_SHAPE_1,
    HAND_SHAPE_2,
    HAND_SHAPE_3,
    HAND_SHAPE_4,
    HAND_SHAPE_5,
    HAND_SHAPE_6,
    HAND_SHAPE_7,
    HAND_SHAPE_8,
    HAND_SHAPE_9,
    HAND_SHAPE_MAX,
  };
  // The mouth shapes of a face: expression number = face x 7 + mouth.
  enum SOUND_ID : uint32_t {
    SOUND_0 = 0,
    SOUND_1,
    SOUND_2,
    SOUND_3,
    SOUND_4,
    SOUND_5,
    SOUND_6,
    SOUND_MAX,
  };

  static constexpr unsigned char s_ucLensOpacityMisted = 255;
  static constexpr unsigned char s_ucLensOpacityCleared = 30;
  static constexpr const char* s_szEyeCtrl = "eye_ctrl";
  static constexpr uint32_t kNoEye = 0xFFFFFFFFu;
  static constexpr uint32_t kNoTail = 0xFFFFFFFFu;
  // The scene managers and sort groups the model draws with.
  static constexpr uint32_t kSceneManagerMain = 10;
  static constexpr uint32_t kSceneManagerCharacterShadow = 13;
  static constexpr unsigned short kSortGroupEntity = 8201;
  static constexpr unsigned short kSortGroupEdge = 8202;
  static constexpr unsigned short kSortGroupLens = 8193;
  static constexpr int32_t kShadowClipperChannel = 2;
  // A header name and "_shadow" fit in this many characters.
  static constexpr size_t kMaxShadowHeaderName = 127;

  class cGeometryBlender;
  class cResource;

  struct sBlendTarget {
    uint32_t first = 0;
    uint32_t count = 0;
    _sSerial::_sGeometry* geometry = nullptr;  // the model's own clone
    cGeometryBlender* blender = nullptr;       // the resource's
  };
  struct sReplaceTexture {
    cShaderState* shaderState = nullptr;
    uint32_t slot = 0;
    uint32_t member = 0;  // 0 or 1 of a face's pair
  };
  struct sEdgedModel {
    _sModel* entity = nullptr;  // the scene object's, or the ground shadow model
    _sModel* edge = nullptr;    // owned, or null
  };
  struct sBlendEdge {
    _sSerial::_sGeometry* source = nullptr;  // the model's blended clone of a mesh
    _sSerial::_sGeometry* edge = nullptr;    // the model's own clone of an outline geometry
    const cEdgeResource::sVertexIndexTable* table = nullptr;
  };
  struct sHand {
    _sModel* entity = nullptr;
    _sModel* shadowMap = nullptr;
  };

  cRivalObject();
  virtual ~cRivalObject();
  cRivalObject(const cRivalObject&) = delete;
  cRivalObject& operator=(const cRivalObject&) = delete;

  // Builds the model of the character from the resource; the ground shadow header (shape
  // header 0 of the scene's shadow model) may be null: no ground shadow.
  virtual void initialize(const char* name, cResource* resource, _sSerial::_sShapeHeader* groundShadowHeader);
  virtual void destroy();
  // Advances the scene object's animations and trees.
  virtual void update();
  // Queues the visible models on the scene manager of that number, the self-shadow into
  // manager 13, and sets the outlines' transparency from the head's height on the screen.
  virtual void draw(uint32_t sceneManager, float minimum, float maximum, float scale, float offset);
  virtual uint32_t getExpressionNumber() const;
  // The mix of expression a (weight) and expression b (1 - weight).
  virtual void setExpression(uint32_t a, uint32_t b, float weight);
  virtual void setExpression(uint32_t faceA, SOUND_ID mouthA, uint32_t faceB, SOUND_ID mouthB, float weight);
  virtual const std::map<uint32_t, _sModel*>& getTailMap() const { return mTailModels; }
  virtual void setTail(uint32_t tail);
  // The smallest tail shown; kNoTail when none is.
  virtual uint32_t getTail() const;
  virtual void refreshVisibleModelArray();

  void setEye(uint32_t eye);
  uint32_t getEye() const { return ulCurrentEye; }
  bool isAvailableEye(uint32_t eye) const { return mEyeModels.count(eye) != 0; }
  void setHand(HAND_SIDE_ID side, HAND_SHAPE_ID shape);
  // The smallest shape of the side that is shown; 0 when none is.
  HAND_SHAPE_ID getHand(HAND_SIDE_ID side) const;
  bool isAvailableHand(HAND_SIDE_ID side, HAND_SHAPE_ID shape) const;
  // Reads a model name by the hand convention; false without "_te_" (and for a shape number
  // without digits or of 10 or more).
  static bool getHandModelInfo(const char* name, HAND_SIDE_ID& side, HAND_SHAPE_ID& shape);
  void setEnableMistLens(bool on);
  bool isEnableMistLens() const { return bMistLens; }
  void setLensOpacity(unsigned char opacity);
  unsigned char getLensOpacity() const { return ucLensOpacity; }

  void setEnableVisible(bool on) { bVisible = on; }
  bool isEnableVisible() const { return bVisible; }
  void setEnableDrawShadow(bool on) { bDrawShadow = on; }
  bool isEnableDrawShadow() const { return bDrawShadow; }
  void setEnableDrawEntity(bool on);
  bool isEnableDrawEntity() const { return bDrawEntity; }
  void setEnableDrawEdge(bool on);
  bool isEnableDrawEdge() const { return bDrawEdge; }

  _sTree* getTree() const { return pTree; }
  pelu::SceneObject* getSceneObject() const { return pSceneObject; }
  const char* getName() const { return strName.c_str(); }
  cResource* getResource() const { return pResource; }
  _sSerial::_sMatrix34* getShadowClipperBaseMatrix() const { return pHeadMatrix; }
  static bool isShadowShapeHeader(const _sSerial::_sShapeHeader* header);

  // Steps of initialize.
  void createCloneStates(const std::vector<sEdgedModel>& models, const char* shaderName,
                         std::map<_sSerial::_sState*, _sSerial::_sState*>& states);
  void updateEyeModelMap();

  // What the model holds, for its users and tests.
  const std::vector<sBlendTarget>& getBlendTargets() const { return aBlendTargets; }
  const std::vector<sReplaceTexture>& getReplaceTextures() const { return aReplaceTextures; }
  const std::vector<sEdgedModel>& getEntityModels() const { return aEntityModels; }
  const std::vector<sBlendEdge>& getBlendEdges() const { return aBlendEdges; }
  const std::vector<_sModel*>& getVisibleModels() const { return apVisibleModels; }
  const std::vector<_sVertexBlendModel*>& getShadowMapModels() const { return apShadowMapModels; }
  const std::vector<cShadowClipper*>& getShadowClippers() const { return apShadowClippers; }
  const std::vector<_sSerial::_sState*>& getLensStates() const { return apLensStates; }
  const std::map<uint32_t, std::vector<_sModel*>>& getEyeModels() const { return mEyeModels; }
  const sHand& getHandModel(HAND_SIDE_ID side, HAND_SHAPE_ID shape) const { return aHands[side][shape]; }
  _sModel* getGroundShadowModel() const { return pGroundShadowModel; }
  _sSerial::_sState* getCloneState(const _sSerial::_sState* state) const;
  const _sSerial::_sMatrix34& getClipperMatrix() const { return mtxClipper; }

private:
  // initialize's steps (RivalObject_build.cpp).
  void buildClones();
  void buildBlendTargets();
  void buildEdgeModels();
  _sModel* buildEdgeModel(_sModel* entity);
  void buildMaterials();
  void buildShadowMaps();
  void buildShadowClippers();
  void buildHands();
  void buildReplaceTextures();
  void buildTails();
  void buildLenses();
  void buildGroundShadow(_sSerial::_sShapeHeader* header);
  // The outline refresh of one blend edge (RivalObject_expression.cpp).
  static void refreshEdge(const sBlendEdge& edge);
  // The clipper matrix: the head matrix turned for the shadow clippers.
  void updateClipperMatrix();

  cResource* pResource = nullptr;
  std::string strName;
  std::map<const _sSerial::_sState*, _sSerial::_sState*> mStateClones;
  std::map<const _sSerial::_sShapeHeader*, _sSerial::_sShapeHeader*> mShapeHeaderClones;
  std::map<const _sSerial::_sGeometry*, _sSerial::_sGeometry*> mGeometryClones;
  std::map<const _sSerial::_sDisplayList*, _sSerial::_sDisplayList*> mDisplayListClones;
  std::vector<sBlendTarget> aBlendTargets;
  std::vector<sReplaceTexture> aReplaceTextures;
  std::vector<sEdgedModel> aEntityModels;
  std::vector<_sSerial::_sShapeHeader*> apEdgeShapeHeaders;
  std::vector<sBlendEdge> aBlendEdges;
  std::vector<_sSerial::_sDisplayList*> apEdgeDisplayLists;
  _sTree* pTree = nullptr;
  pelu::SceneObject* pSceneObject = nullptr;
  std::map<uint32_t, std::vector<_sModel*>> mEyeModels;
  std::map<uint32_t, _sModel*> mTailModels;
  uint32_t ulCurrentEye = kNoEye;
  std::vector<_sModel*> apVisibleModels;
  sHand aHands[HAND_SIDE_MAX][HAND_SHAPE_MAX];
  std::vector<_sSerial::_sState*> apLensStates;
  bool bMistLens = false;
  unsigned char ucLensOpacity = s_ucLensOpacityCleared;
  _sModel* pGroundShadowModel = nullptr;
  std::vector<_sVertexBlendModel*> apShadowMapModels;
  std::map<_sSerial::_sState*, _sSerial::_sState*> mShadowMapStateClones;
  int32_t slShadowClipperChannel = kShadowClipperChannel;
  std::vector<cShadowClipper*> apShadowClippers;
  _sSerial::_sMatrix34 mtxClipper;
  _sSerial::_sMatrix34* pHeadMatrix = nullptr;
  bool bVisible = true;
  bool bDrawShadow = true;
  bool bDrawEntity = true;
  bool bDrawEdge = true;
};
