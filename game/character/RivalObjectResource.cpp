// The character resource: the body's scene database, its blenders and replacement textures,
// the outline geometry, and the renderer's caches warmed for the first frame.
#include "game/character/RivalObjectResource.h"

#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/character/ByteCursor.h"
#include "game/character/GeometryBlender.h"
#include "game/renderer/EdgeShader.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/util/FileUtil.h"

using _sSerial::_sDisplayList;
using _sSerial::_sSceneDatabase;

namespace {

// The display lists of the blend-shape headers' shapes, each once, in order of first use.
std::vector<_sDisplayList*> blendDisplayLists(const _sSceneDatabase* db) {
  std::vector<_sDisplayList*> lists;
  for (int32_t h = 0; h < db->shapeHeader._size; ++h) {
    const _sSerial::_sShapeHeader* header = db->shapeHeader[h];
    if (header == nullptr || (header->flag & _sSerial::_sShapeHeader::kFLAG_BLEND_GEOMETRY) == 0) continue;
    for (int32_t s = 0; s < header->getShapeNumber(); ++s) {
      const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(s));
      _sDisplayList* list = shape != nullptr ? shape->displayList : nullptr;
      if (list == nullptr) continue;
      bool seen = false;
      // Shapes may share a display list; a second entry would make a second blender for the same
      // mesh.
      for (const _sDisplayList* l : lists) seen = seen || l == list;
      if (!seen) lists.push_back(list);
    }
  }
  return lists;
}

}  // namespace

bool cRivalObject::cResource::readReplaceTextureTable(const void* data, size_t size, std::vector<std::string>* names) {
  cByteCursor in(data, size);
  uint32_t count = 0;
  // An entry takes at least the four bytes of its length, so N is checked against that minimum
  // before reserve() is sized by it.
  if (!in.u32(count) || !in.mayHold(count, 4)) return false;
  std::vector<std::string> read;
  read.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length = 0;
    const uint8_t* text = nullptr;
    // A length of 255 passes and 256 refuses the table. Names gather in a local vector, so a
    // refusal at a late entry leaves the caller's list untouched.
    if (!in.u32(length) || length > kMaxTextureNameLength || !in.bytes(length, 1, text)) return false;
    // The name as a terminated copy of its bytes reads it.
    read.emplace_back(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), length));
  }
  names->insert(names->end(), read.begin(), read.end());
  return true;
}

cRivalObject::cGeometryBlender* cRivalObject::cResource::getBlender(const char* name) const {
  if (name == nullptr) return nullptr;
  for (cGeometryBlender* blender : apBlenders) {
    if (std::strcmp(blender->getName(), name) == 0) return blender;
  }
  return nullptr;
}

// Blenders were made from the database's geometries and go before it. Models hold pointers to
// blenders, textures and outline index tables of this resource, so they must be destroyed first.
void cRivalObject::cResource::destroy() {
  delete pEdgeResource;
  pEdgeResource = nullptr;
  for (cGeometryBlender* blender : apBlenders) delete blender;
  apBlenders.clear();
  if (pSceneDatabase != nullptr) pSceneDatabase->destroy();
  pSceneDatabase = nullptr;
  ulBlendGeometryNumber = 0;
  apReplaceTextures.clear();
}

// Each part may be absent. Without a database there are no blenders or replacement textures, but
// the edge file is still read.
void cRivalObject::cResource::initialize(const char* entityPath, const char* edgePath) {
  destroy();
  pSceneDatabase = entityPath != nullptr ? cFileUtil::createSceneDatabaseFromFile(entityPath) : nullptr;
  if (pSceneDatabase != nullptr) {
    for (_sDisplayList* list : blendDisplayLists(pSceneDatabase)) {
      if (list->geometry == nullptr) continue;
      auto* blender = new cGeometryBlender;
      blender->initialize(list->geometry);
      // The base mesh is added ahead of the blend geometries, so it holds the first place among
      // the expressions. A list with 20 blend geometries gives 21 calls of addGeometry.
      blender->addGeometry(list->geometry);
      for (int32_t k = 0; k < list->blendGeometry._size; ++k) blender->addGeometry(list->blendGeometry[k]);
      apBlenders.push_back(blender);
    }
    // The expression count comes from the first blender alone; the others are not compared with
    // it.
    if (!apBlenders.empty()) ulBlendGeometryNumber = apBlenders.front()->getGeometryNumber();

    for (int32_t f = 0; f < pSceneDatabase->getUserFileNumber(); ++f) {
      const char* name = pSceneDatabase->getUserFileName(static_cast<unsigned long>(f));
      // The name is matched as a substring, and several tables may match. Their entries run on in
      // user file order: after a table of four names, the next table starts at entry 4.
      if (name == nullptr || std::strstr(name, kReplaceTableName) == nullptr) continue;
      const _sSerial::_sFile* file = pSceneDatabase->getUserFile(static_cast<unsigned long>(f));
      std::vector<std::string> textures;
      if (!readReplaceTextureTable(file->getBuffer(), file->getFileSize(), &textures)) continue;
      for (const std::string& texture : textures) {
        // A failed lookup still takes its place in the list. Dropping it would shift later entries
        // and break the pairing by 2g and 2g + 1.
        apReplaceTextures.push_back(pSceneDatabase->getTextureByName(texture.c_str()));
      }
    }
  }

  cRenderer* renderer = cRenderer::getInstance();
  cShaderDriverManager* drivers = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  if (edgePath != nullptr) {
    pEdgeResource = new cEdgeResource;
    pEdgeResource->initialize();
    // Without a renderer or a driver of the expected type this stays null, and the edge file is
    // read with a null vertex declaration.
    auto* edge = drivers != nullptr ? dynamic_cast<cEdgeShader*>(drivers->getShaderDriverByName("edge")) : nullptr;
    pEdgeResource->deserialize(edgePath, edge != nullptr ? edge->getVertexDeclaration() : nullptr, drivers);
  }

  if (renderer == nullptr || pSceneDatabase == nullptr) return;
  {
    // The batch lives until the closing brace, so it spans the texture uploads and ends before the
    // display lists are cached.
    const cRenderer::cUploadBatch batch;
    for (int32_t t = 0; t < pSceneDatabase->texture._size; ++t) renderer->cacheTexture(pSceneDatabase->texture[t]);
  }
  for (int32_t d = 0; d < pSceneDatabase->displayList._size; ++d) {
    renderer->cacheDisplayList(pSceneDatabase->displayList[d]);
  }
}
