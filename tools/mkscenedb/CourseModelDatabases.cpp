// The ground slab and the mini-map's icon sheet.
#include "tools/mkscenedb/CourseModelDatabases.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_variant.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_scene.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/CubeDatabase.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

using namespace _sSerial;

namespace {

// Makes small databases out of single-coloured boxes, and one that holds only the mini-map's icon
// texture. The select model puts three boxes under one shape header without a skeleton, while the
// ground slab and the named extras all pass through makeColourBox, which adds a white map and a
// skeleton of one bone. Both kinds fill their geometry with colourBox and their bounds with
// setBox, after the database's arrays have been created. The writers hand the finished database to
// writeDatabase and return its result.
constexpr uint32_t kFormatPC = 0x9;  // position, colour

// A closed box of PC vertices of one colour (0xAARRGGBB) on its own geometry and display list.
void colourBox(_sGeometry* geometry, _sDisplayList* list, const char* name, const _sVector3d& lo, const _sVector3d& hi,
               uint32_t colour) {
  geometry->setName(name);
  auto* vertices = make<_sVertexArrayPC>();
  vertices->setVertexNumber(8);
  auto* v = static_cast<_sVertexPC*>(vertices->getBuffer());
  for (int i = 0; i < 8; ++i) {
    // The corner's number holds its sides as bits, x in bit 0, y in bit 1 and z in bit 2: corner 6
    // is low x, high y, high z.
    v[i].position = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    v[i].color = colour;  // a vertex colour is a colour word itself
  }
  geometry->vertexArray = vertices;
  geometry->vertexDesc = kFormatPC;
  geometry->vertexNumber = 8;
  // 12 bytes of position and 4 of colour; eight such vertices make the 128 bytes below.
  geometry->strideSize = 16;
  geometry->vertexSize = 128;
  list->setName(name);
  setBoxTriangles(list, geometry);
}

// The size and centre are stored first and read back for the sphere, whose radius is half the
// diagonal. The glass box from (1, 0, 1) to (2, 1, 2) gets the centre (1.5, 0.5, 1.5) and a radius
// of about 0.87.
void setBox(_sShape* shape, const _sVector3d& lo, const _sVector3d& hi) {
  shape->BBoxCenter = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  shape->BBoxSize = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
  const _sVector3d& s = shape->BBoxSize;
  const _sVector3d& c = shape->BBoxCenter;
  shape->BSphere = {c.x, c.y, c.z, std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z) / 2};
}

}  // namespace

// Each part gets a state, geometry, display list and shape at the same index. The states have no
// texture: the colours come from the vertices alone.
_sSceneDatabase* makeSelectModel() {
  struct Part {
    const char* name;
    const char* shader;
    // The opacity repeats the alpha byte of the part's colour, 200 being 0xC8 and 128 being 0x80.
    // The two are stored apart, one in the state and one in the vertices, so a change to one needs
    // the other changed as well.
    unsigned char fillType, opacity;
    uint32_t colour;
    _sVector3d lo, hi;
  };
  const Part parts[] = {
      {"select_road", "scroll", 0, 255, 0xFF606060u, {-4, 0, -4}, {4, 0.1f, 4}},
      {"select_lake_water", "bgV", 2, 200, 0xC82060C0u, {-2, 0.1f, -2}, {0, 0.2f, 0}},
      {"select_glass", "bgV", 2, 128, 0x80C0E0F0u, {1, 0, 1}, {2, 1, 2}},
  };
  // Must equal the number of entries in the table above, as it sizes every array and bounds the
  // loop.
  constexpr int32_t n = 3;
  _sSceneDatabase* db = makeDatabase("select");
  db->createState(n);
  db->createGeometry(n);
  db->createDisplayList(n);
  db->createShapeHeader(1);
  _sShapeHeader* header = db->getShapeHeader(0);
  header->setName("select");
  header->setFullName("select");
  header->createShape(n);
  for (int32_t i = 0; i < n; ++i) {
    const Part& p = parts[i];
    _sState* state = db->getState(i);
    state->setName(p.name);
    state->setFullName(p.name);
    state->shaderName.set(p.shader);
    state->fillType = p.fillType;
    state->opacity = p.opacity;
    // No culling: the preview's boxes are seen from every side as the model turns.
    state->cullMode = _sScene::kCULLMODE_NONE;
    // Compared as a string, since comparing two char pointers would compare addresses and not the
    // text. Of the three parts only the road has this shader and so the parameter.
    if (std::string(p.shader) == "scroll") {
      state->userParameter.setArraySize(1);
      state->userParameter._pData[0].setName("zuvoSA_scroll");
      state->userParameter._pData[0].setValue(_sVariant(_sVector4d{0.0f, 0.5f, 0.0f, 0.0f}));
    }
    colourBox(db->getGeometry(i), db->getDisplayList(i), p.name, p.lo, p.hi, p.colour);
    _sShape* shape = header->shape[i];
    shape->setName(p.name);
    shape->state = state;
    shape->displayList = db->getDisplayList(i);
    setBox(shape, p.lo, p.hi);
  }
  // The bounds of all three parts, written by hand: x and z from -4 to 4 and y from 0 to 1. Half
  // the diagonal of 8 x 1 x 8 is about 5.68, rounded up to 5.7. A part moved or enlarged beyond
  // this needs new numbers here.
  header->BBoxCenter = {0, 0.5f, 0};
  header->BBoxSize = {8, 1, 8};
  header->BSphere = {0, 0.5f, 0, 5.7f};
  return db;
}

bool writeSelectModel(const std::string& path) { return writeDatabase(makeSelectModel(), path); }

// The slab's top lies at height 0 and its body 0.2 below it. As half is the distance from the
// middle to an edge, 150 gives a slab 300 units wide.
_sSceneDatabase* makeColourSlab(const char* name, uint32_t colour, float half, const char* shader) {
  return makeColourBox(name, colour, {-half, -0.2f, -half}, {half, 0.0f, half}, shader);
}

_sSceneDatabase* makeColourBox(const char* name, uint32_t colour, const _sVector3d& lo, const _sVector3d& hi,
                               const char* shader) {
  _sSceneDatabase* db = makeDatabase(name);
  // The given name goes to the database alone; the state, shape and bone are called "ground" for
  // every box, and the skeleton "object_0".
  db->createState(1);
  _sState* state = db->getState(0);
  state->setName("ground");
  state->setFullName("ground");
  state->shaderName.set(shader);
  // No culling: the sky and the backdrop boxes surround the course and are seen from inside,
  // the slabs from above; kCULLMODE_CW (0) would drop the front faces.
  state->cullMode = _sScene::kCULLMODE_NONE;
  // The "bgV" programs multiply the colour map by the vertex colour: a white map lets the
  // vertex colour show, where none would sample whatever texture was bound last.
  constexpr uint32_t kWhiteSize = 4;
  // The box's vertices carry no UV, so it matters that every pixel is the same white: the product
  // is the vertex colour wherever the map is sampled.
  const Bytes white = ddswriter::bgra8File(ddswriter::bgra8(kWhiteSize, kWhiteSize, 1),
                                           [](uint32_t, uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; });
  _sTexture* map = addTexture(db, "white", addTextureImage(db, "white.dds", &white), kWhiteSize, kWhiteSize, false);
  state->texture.setArraySize(1);
  state->texture.set(0, map);

  db->createGeometry(1);
  db->createDisplayList(1);
  colourBox(db->getGeometry(0), db->getDisplayList(0), "ground", lo, hi, colour);
  _sDisplayList* list = db->getDisplayList(0);

  db->createShapeHeader(1);
  _sShapeHeader* header = db->getShapeHeader(0);
  header->setName("ground");
  header->setFullName("ground");
  header->createShape(1);
  _sShape* shape = header->shape[0];
  shape->setName("ground");
  shape->state = state;
  shape->displayList = list;
  setBox(shape, lo, hi);
  // With a single shape the header's bounds are the shape's own, so setBox has to run before they
  // are copied.
  header->BSphere = shape->BSphere;
  header->BBoxCenter = shape->BBoxCenter;
  header->BBoxSize = shape->BBoxSize;

  db->createSkeleton(1);
  _sSkeleton* skeleton = db->getSkeleton(0);
  skeleton->setName("object_0");
  skeleton->setFullName("object_0");
  skeleton->createBone(1);
  _sBone* bone = skeleton->getBone(0);
  bone->setName("ground");
  bone->parentIndex = -1;
  bone->blendIndex = -1;
  bone->shapeHeaderIndex = 0;
  bone->shapeHeader = header;
  // The box's corners are already in course space, so its bone moves nothing.
  bone->mtxDefault = _sMatrix34::unit;
  bone->mtxLocal = bone->mtxDefault;
  return db;
}

bool writeColourSlab(const std::string& path, const char* name, uint32_t colour, float half, const char* shader) {
  return writeDatabase(makeColourSlab(name, colour, half, shader), path);
}

const std::vector<CourseExtra>& courseExtras() {
  // Built at the first call and kept until the program ends, so the reference stays valid for
  // callers. The names are the keys writeCourseExtra looks up and must stay distinct, as the first
  // match wins. The height range of "mirrored_sky", -500 to 100, is that of "sky", -100 to 500,
  // turned over at height 0.
  static const std::vector<CourseExtra> extras = {
      {"sky", kCourseSkyColour, {-1000.0f, -100.0f, -1000.0f}, {1000.0f, 500.0f, 1000.0f}, "bgSky"},
      {"specular", 0xFF707070u, {-150.0f, -0.3f, -150.0f}, {150.0f, -0.1f, 150.0f}, "bgV"},
      {"specular_sky", kCourseSkyColour, {-1000.0f, -100.0f, -1000.0f}, {1000.0f, 500.0f, 1000.0f}, "bgSky"},
      {"mirrored", 0xFF606060u, {-150.0f, -0.3f, -150.0f}, {150.0f, -0.1f, 150.0f}, "bgV"},
      {"mirrored_sky", kCourseSkyColour, {-1000.0f, -500.0f, -1000.0f}, {1000.0f, 100.0f, 1000.0f}, "bgSky"},
      {"mountain", kCourseMountainColour, {-900.0f, -10.0f, 700.0f}, {900.0f, 120.0f, 760.0f}, "bgV"},
      // The display stage "Selector" behind the result screens and viewers: a turntable floor
      // the car stands on, and a backdrop round it seen from inside.
      {"stage_floor", 0xFF8C8C94u, {-3.2f, -0.2f, -3.2f}, {3.2f, 0.0f, 3.2f}, "bgV"},
      {"stage_backdrop", 0xFF283850u, {-40.0f, -5.0f, -40.0f}, {40.0f, 30.0f, 40.0f}, "bgV"},
  };
  return extras;
}

bool writeCourseExtra(const std::string& name, const std::string& path) {
  for (const CourseExtra& e : courseExtras()) {
    // The text is compared, and an unknown name leaves the loop without writing anything.
    if (name == e.name) return writeDatabase(makeColourBox(e.name, e.colour, e.lo, e.hi, e.shader), path);
  }
  return false;
}

bool writeNaviIcon(const std::string& path) {
  _sSceneDatabase* db = makeDatabase("NaviIcon");
  const Bytes dds =
      ddswriter::bgra8File(ddswriter::bgra8(kNaviIconSize, kNaviIconSize, 1), [](uint32_t, uint32_t, uint32_t, uint32_t y) {
        // Rows below half the size get the player's colour and the rest the opponent's, so one
        // square sheet holds both icons, one above the other.
        return y < kNaviIconSize / 2 ? kNaviIconPlayer : kNaviIconOpponent;
      });
  addTexture(db, "NaviIcon", addTextureImage(db, "NaviIcon.dds", &dds), kNaviIconSize, kNaviIconSize, true);
  return writeDatabase(db, path);
}

}  // namespace mkscenedb
