// The data tree's tree and gallery databases.
#include "tools/mkscenedb/SceneryDatabases.h"

#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/CourseDatabase.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

using namespace _sSerial;

namespace {

// Builds the tree and gallery databases from lists of named pieces, each a box or a flat billboard
// between two corners. The make functions create the states with their one-colour textures and
// hand them to addPieces with the piece list. That gives each piece a geometry, display list and
// shape header at the piece's own index, then builds skeletons whose bones refer to pieces by that
// index. The states must exist first, because the shapes point at them.
struct Piece {
  const char* bone;  // also the header's name
  int state;         // 0: the solid state, 1: the billboard's
  // Opposite corners, smallest and largest. They shape the mesh and also give the bounding
  // volumes.
  _sVector3d lo, hi;
};

_sState* addState(_sSceneDatabase* db, int i, const char* name, _sTexture* texture, unsigned char fill) {
  // The state must already exist: createState has to have been called with a count above i.
  _sState* s = db->getState(i);
  s->setName(name);
  s->setFullName(name);
  s->shaderName.set("bgV");
  s->cullMode = 2;
  s->fillType = fill;
  s->texture.setArraySize(1);
  s->texture.set(0, texture);
  return s;
}

_sTexture* solidTexture(_sSceneDatabase* db, const char* name, uint32_t w, uint32_t h, uint32_t colour) {
  const std::string file = std::string(name) + ".dds";
  const Bytes dds =
      ddswriter::bgra8File(ddswriter::bgra8(w, h, 1), [&](uint32_t, uint32_t, uint32_t, uint32_t) { return colour; });
  return addTexture(db, name, addTextureImage(db, file.c_str(), &dds), w, h, false);
}

// The billboard quad on position-colour-uv vertices: bottom-left, top-left, bottom-right,
// top-right, drawn as one strip.
_sDisplayList* quadList(_sGeometry* geometry, _sDisplayList* list, const _sVector3d& lo, const _sVector3d& hi) {
  // The name is fixed, not taken from the piece, which matches the one billboard in use, "c01".
  geometry->setName("c01");
  auto* vertices = make<_sVertexArrayPCT>();
  vertices->setVertexNumber(4);
  auto* v = static_cast<_sVertexPCT*>(vertices->getBuffer());
  for (int i = 0; i < 4; ++i) {
    // Bit 1 of i picks the x side and bit 0 the y side. For corners (-2, 0) and (2, 10), i = 1
    // gives (-2, 10), the top left, and i = 2 gives (2, 0), the bottom right. Depth is 0 whatever
    // the corners say.
    v[i].position = {i & 2 ? hi.x : lo.x, i & 1 ? hi.y : lo.y, 0.0f};
    v[i].color = 0xFFFFFFFFu;
    // V runs against y: the top vertices get 0 and the bottom ones 1, so the image's first row is
    // at the top.
    v[i].uv0 = {i & 2 ? 1.0f : 0.0f, i & 1 ? 0.0f : 1.0f};
  }
  geometry->vertexArray = vertices;
  geometry->vertexDesc = _sVertexPCT::kDescription;
  geometry->vertexNumber = 4;
  // Position 12, colour 4 and UV 8 bytes make 24, and four vertices make 96.
  geometry->strideSize = 24;
  geometry->vertexSize = 96;
  list->setName("c01");
  list->geometry = geometry;
  list->index.setArraySize(4);
  for (int i = 0; i < 4; ++i) list->index._pData[i] = static_cast<unsigned short>(i);
  list->createPrimitiveList(1);
  _sPrimitiveList* run = list->primitiveList[0];
  run->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
  run->primitiveNumber = 2;
  run->indexStart = 0;
  run->indexNumber = 4;
  run->startNumber = 0;
  run->endNumber = 3;
  run->vertexNumber = 4;
  return list;
}

// One shape header per piece over its own geometry and display list, and the skeletons, each
// showing the pieces listed for it by name.
void addPieces(_sSceneDatabase* db, const std::vector<Piece>& pieces, _sState* const* states,
               const std::vector<std::pair<const char*, std::vector<int>>>& skeletons) {
  const auto n = static_cast<int32_t>(pieces.size());
  // All the slots are created before the loop, which fetches them by piece index.
  db->createGeometry(n);
  db->createDisplayList(n);
  db->createShapeHeader(n);
  for (int32_t i = 0; i < n; ++i) {
    const Piece& p = pieces[static_cast<size_t>(i)];
    _sShapeHeader* header = db->getShapeHeader(i);
    header->setName(p.bone);
    header->setFullName(p.bone);
    header->createShape(1);
    _sShape* shape = header->shape[0];
    shape->setName(p.bone);
    // The piece's state number indexes the caller's array, so that array must reach the highest
    // number used in the list.
    shape->state = states[p.state];
    shape->displayList = p.state == 1 ? quadList(db->getGeometry(i), db->getDisplayList(i), p.lo, p.hi)
                                      : boxList(db->getGeometry(i), db->getDisplayList(i), p.lo, p.hi, p.bone);
    setVolumes(&shape->BSphere, &shape->BBoxCenter, &shape->BBoxSize, p.lo, p.hi);
    // The header gets the same volumes as its shape because it holds just that one.
    setVolumes(&header->BSphere, &header->BBoxCenter, &header->BBoxSize, p.lo, p.hi);
  }
  db->createSkeleton(static_cast<int32_t>(skeletons.size()));
  for (size_t k = 0; k < skeletons.size(); ++k) {
    _sSkeleton* skeleton = db->getSkeleton(static_cast<int32_t>(k));
    skeleton->setName(skeletons[k].first);
    skeleton->setFullName(skeletons[k].first);
    const std::vector<int>& shown = skeletons[k].second;
    skeleton->createBone(static_cast<int32_t>(shown.size()));
    for (size_t b = 0; b < shown.size(); ++b) {
      _sBone* bone = skeleton->getBone(static_cast<int32_t>(b));
      // Every bone stands at the top level, even those listed after a "root" bone, so none takes a
      // transform from another.
      bone->parentIndex = -1;
      bone->blendIndex = -1;
      bone->mtxDefault = _sMatrix34::unit;
      bone->mtxLocal = _sMatrix34::unit;
      // A negative entry stands for a bone named "root" that shows nothing. It has no piece, so
      // the lookups below must be skipped.
      if (shown[b] < 0) {
        bone->setName("root");
        bone->shapeHeaderIndex = -1;
        continue;
      }
      bone->setName(pieces[static_cast<size_t>(shown[b])].bone);
      // Works because header i was made from piece i. Reordering the pieces therefore means
      // renumbering the skeleton lists.
      bone->shapeHeaderIndex = shown[b];
      bone->shapeHeader = db->getShapeHeader(shown[b]);
    }
  }
}

}  // namespace

_sSceneDatabase* makeTreeDatabase() {
  _sSceneDatabase* db = makeDatabase("tree");
  db->createState(2);
  // The braces are evaluated left to right, so the leaf texture and its image enter the database
  // before the billboard's. Position 0 is the solid state and 1 the billboard's, as the pieces'
  // state numbers expect.
  _sState* states[2] = {
      addState(db, 0, "tree_leaf", solidTexture(db, "tree_leaf", 16, 16, 0xFF206020u), 0),
      addState(db, 1, "tree_billboard",
               solidTexture(db, "tree_billboard", kTreeBillboardWidth, kTreeBillboardHeight, kTreeBillboardTexel), 1),
  };
  // The billboard "c01" spans the same width and height as the box "a01", 4 by 10, but has no
  // depth.
  const std::vector<Piece> pieces = {
      {"a01", 0, {-2, 0, -1}, {2, 10, 1}},     {"b01", 0, {-2, 0, -1}, {2, 9, 1}},
      {"c01", 1, {-2, 0, 0}, {2, 10, 0}},      {"a02", 0, {-1.5f, 0, -1.5f}, {1.5f, 8, 1.5f}},
      {"b02", 0, {-1.5f, 0, -1.5f}, {1.5f, 7, 1.5f}},
  };
  // One skeleton shows all five pieces, each under a bone of the piece's name.
  addPieces(db, pieces, states, {{"trees", {0, 1, 2, 3, 4}}});
  return db;
}

_sSceneDatabase* makeGalleryDatabase() {
  _sSceneDatabase* db = makeDatabase("gallery");
  db->createState(1);
  _sState* states[1] = {addState(db, 0, "spectator", solidTexture(db, "spectator", 8, 8, 0xFFC08040u), 0)};
  const std::vector<Piece> pieces = {{"body", 0, {-0.4f, 0, -0.25f}, {0.4f, 1.8f, 0.25f}},
                                     {"body_wide", 0, {-0.6f, 0, -0.3f}, {0.6f, 1.7f, 0.3f}}};
  // Each skeleton has two bones, an empty "root" and one figure: "g01" shows piece 0, "body", and
  // "g02" shows piece 1, "body_wide".
  addPieces(db, pieces, states, {{"g01", {-1, 0}}, {"g02", {-1, 1}}});
  return db;
}

// The new database's reference goes straight to writeDatabase, which releases it, so nothing is
// left to free here.
bool writeTreeDatabase(const std::string& path) { return writeDatabase(makeTreeDatabase(), path); }

bool writeGalleryDatabase(const std::string& path) { return writeDatabase(makeGalleryDatabase(), path); }

}  // namespace mkscenedb
