// cRivalScene: a set of driver character models shown together (a cut scene, the time-attack
// result screen's rival comment scene, the developer viewers). It loads the shadow model every
// character of the scene stands on, shares one character resource between all models of one
// character (counted per character database entry), updates and draws its models, and keeps
// the four values of the characters' outline transparency:
//
//   transparency = max(minimum, min(maximum, h x 0.5 x scale + offset))
//
// with h the screen height of the head segment (game/character/RivalObject.h); the defaults
// (0, 1, 0, 0.6) give every outline 0.6. Those values are stored in the edge-transparency
// file, 24 bytes little-endian: "ETMF", u32 version (1), then minimum, maximum, scale and
// offset as f32. A reader takes any version and ignores what follows byte 24; a file that
// cannot be read whole, or with another magic, changes nothing.
//
// A scene is initialised once before its first model; models of a name the character database
// lacks, or of an entry without a body, are not made (null).
#pragma once

#include <cstdint>
#include <vector>

#include "game/character/RivalObject.h"
#include "game/character/RivalSceneDB.h"

namespace _sSerial {
class _sSceneDatabase;
}

class cRivalScene {
public:
  static constexpr const char* kEdgeTransparencyFile = "./data/CHARACTER/EdgeTransparency.dat";
  static constexpr uint32_t kEdgeTransparencyVersion = 1;
  static constexpr const char* kShadowShaderName = "cstmPT_A";

  // One character's shared resource and the models that use it.
  struct sShare {
    int32_t slCount = 0;
    cRivalObject::cResource* pResource = nullptr;  // null for an entry without a body
  };

  cRivalScene() = default;
  virtual ~cRivalScene();
  cRivalScene(const cRivalScene&) = delete;
  cRivalScene& operator=(const cRivalScene&) = delete;

  // Loads the shared shadow model of the character database and makes one empty share slot
  // per entry. The path is the character data file's, which the database has read already.
  void initialize(const char* path);
  void destroy();

  cRivalObject* createRivalObject(const cRivalSceneDB::sResourceInfo* entry, bool visible);
  cRivalObject* createRivalObject(const char* name, bool visible);
  // Removes, destroys and deletes a model of this scene and releases its share; a model of
  // another scene is left alone.
  void releaseRivalObject(cRivalObject* model);
  // One more use of the named character's resource (made on the first); null for a name the
  // database lacks.
  sShare* createSharedResource(const char* name);
  // One use fewer; at none, or with force, the resource goes.
  void releaseSharedResource(const char* name, bool force);

  void update();
  void draw(uint32_t sceneManager);

  void setEdgeTransparencyModifier(float minimum, float maximum, float scale, float offset);
  void getEdgeTransparencyModifier(float* minimum, float* maximum, float* scale, float* offset) const;
  bool serializeEdgeTransparency(const char* path) const;
  bool deserializeEdgeTransparency(const char* path);

  _sSerial::_sSceneDatabase* getSharedDatabase() const { return pSharedDatabase; }
  const std::vector<cRivalObject*>& getRivalObjects() const { return apModels; }
  // The share of database entry i (null when empty).
  const sShare* getShare(uint32_t i) const { return i < apShares.size() ? apShares[i] : nullptr; }

private:
  // The slot of the first entry of that name, or -1.
  int32_t slotOf(const char* name) const;

  _sSerial::_sSceneDatabase* pSharedDatabase = nullptr;
  std::vector<cRivalObject*> apModels;
  std::vector<sShare*> apShares;
  bool bShares = false;
  float fMinimum = 0.0f;
  float fMaximum = 1.0f;
  float fScale = 0.0f;
  float fOffset = 0.6f;
};
