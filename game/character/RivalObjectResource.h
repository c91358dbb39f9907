// cRivalObject::cResource: what every model of one character shares: the character's scene
// database, one geometry blender per blend-shape mesh, the table of replacement textures the
// expressions switch, and the character's outline geometry. A character scene makes one per
// character on first use and shares it between the models (game/character/RivalScene.h).
//
// The replacement texture table is a user file of the scene database whose name holds
// "textbl" (little-endian): u32 N, then N entries of u32 length L and L bytes of texture name
// (not terminated, at most 255). Entries 2g and 2g + 1 are the two textures of face g;
// entries 0 and 1 also name the two textures of the character's materials that expressions
// replace. A table shorter than its counts say, or with a longer name, is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/character/RivalObject.h"

namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class cRivalObject::cResource {
public:
  static constexpr const char* kReplaceTableName = "textbl";
  static constexpr uint32_t kMaxTextureNameLength = 255;

  cResource() = default;
  ~cResource() { destroy(); }
  cResource(const cResource&) = delete;
  cResource& operator=(const cResource&) = delete;

  // Loads the entity's scene database, makes the blenders, reads the replacement tables, reads
  // the edge file (edge path null: none) and warms the renderer's caches.
  void initialize(const char* entityPath, const char* edgePath);
  void destroy();

  _sSerial::_sSceneDatabase* getSceneDatabase() const { return pSceneDatabase; }
  uint32_t getBlendGeometryNumber() const { return ulBlendGeometryNumber; }
  cEdgeResource* getEdgeResource() const { return pEdgeResource; }
  // The first blender of exactly that name, or null.
  cGeometryBlender* getBlender(const char* name) const;
  uint32_t getBlenderNumber() const { return static_cast<uint32_t>(apBlenders.size()); }
  cGeometryBlender* getBlenderAt(uint32_t i) const { return i < apBlenders.size() ? apBlenders[i] : nullptr; }
  // Entry i of the table (null beyond it, or for a name the database lacks).
  _sSerial::_sTexture* getReplaceTexture(uint32_t i) const {
    return i < apReplaceTextures.size() ? apReplaceTextures[i] : nullptr;
  }
  uint32_t getReplaceTextureNumber() const { return static_cast<uint32_t>(apReplaceTextures.size()); }

  // Decodes one replacement texture table and appends its names; false, with nothing
  // appended, for a table the resource refuses.
  static bool readReplaceTextureTable(const void* data, size_t size, std::vector<std::string>* names);

private:
  _sSerial::_sSceneDatabase* pSceneDatabase = nullptr;
  std::vector<cGeometryBlender*> apBlenders;
  uint32_t ulBlendGeometryNumber = 0;
  std::vector<_sSerial::_sTexture*> apReplaceTextures;
  cEdgeResource* pEdgeResource = nullptr;
};
