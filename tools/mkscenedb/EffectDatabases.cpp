// The race effects' scene databases.
#include "tools/mkscenedb/EffectDatabases.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/CourseDatabase.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

using namespace _sSerial;

namespace {

using Texel = std::function<uint32_t(uint32_t x, uint32_t y)>;

// Bakes a texel function into a BGRA8 DDS image called name + ".dds" and adds a texture over it to
// the database. The function gets x and y from the top left and returns 0xAARRGGBB. The last
// argument is false here, where the credit sheet passes true to get nearest sampling.
_sTexture* texture(_sSceneDatabase* db, const char* name, uint32_t w, uint32_t h, const Texel& texel) {
  const std::string file = std::string(name) + ".dds";
  const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(w, h, 1),
                                         [&](uint32_t, uint32_t, uint32_t x, uint32_t y) { return texel(x, y); });
  return addTexture(db, name, addTextureImage(db, file.c_str(), &dds), w, h, false);
}

// Clamping comes before the cast because converting a negative or too large float to unsigned is
// undefined. The result truncates, so 0.5 gives 127. The mask drops any alpha byte already in rgb,
// which would otherwise mix with the new one.
uint32_t argb(float a, uint32_t rgb) {
  const auto alpha = static_cast<uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
  return alpha << 24 | (rgb & 0xFFFFFFu);
}

// A soft round blob filling the rectangle: alpha 1 at its centre, 0 at the inscribed circle.
float blob(uint32_t x, uint32_t y, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  const float cx = 0.5f * static_cast<float>(x0 + x1);
  const float cy = 0.5f * static_cast<float>(y0 + y1);
  // The radius comes from the shorter side, so a wide rectangle holds a circle and not an ellipse:
  // 32 x 16 gives radius 8 round (16, 8), with the outer quarters left clear. The rectangle must
  // not be empty, as r divides below.
  const float r = 0.5f * static_cast<float>(std::min(x1 - x0, y1 - y0));
  const float dx = (static_cast<float>(x) + 0.5f - cx) / r;
  const float dy = (static_cast<float>(y) + 0.5f - cy) / r;
  const float d = std::sqrt(dx * dx + dy * dy);
  // The squared falloff makes the edge soft: halfway out the alpha is 0.25, and it reaches 0 at
  // the circle without a step.
  return d < 1.0f ? (1.0f - d) * (1.0f - d) : 0.0f;
}

// A ring of the rectangle: brightest at 0.7 of its inscribed radius.
float ring(uint32_t x, uint32_t y, uint32_t x0, uint32_t y0, uint32_t size) {
  const float c = 0.5f * static_cast<float>(size);
  // The subtraction is unsigned, so x must not lie left of x0, nor y above y0.
  const float dx = (static_cast<float>(x - x0) + 0.5f - c) / c;
  const float dy = (static_cast<float>(y - y0) + 0.5f - c) / c;
  const float d = std::sqrt(dx * dx + dy * dy);
  // The factor 6 sets the width: the alpha falls to 0 at a distance of 1/6 from 0.7, so the ring
  // covers about 0.53 to 0.87 of the radius and ends before the rectangle's edge.
  return std::max(0.0f, 1.0f - std::fabs(d - 0.7f) * 6.0f);
}

// Fills slot i, which createState must already have made. The blend fields are written only for
// fill type 2; with another fill they keep what the new state holds.
_sState* addState(_sSceneDatabase* db, int32_t i, const char* name, const char* shader, _sTexture* map,
                  unsigned char fill) {
  _sState* s = db->getState(i);
  s->setName(name);
  s->setFullName(name);
  s->shaderName.set(shader);
  s->cullMode = 2;
  s->fillType = fill;
  if (fill == 2) {
    s->blendMode = 0;
    s->blendSrc = 4;
    s->blendDst = 5;
  }
  s->texture.setArraySize(1);
  s->texture.set(0, map);
  return s;
}

// A triangle list of position, colour and uv vertices.
_sDisplayList* meshList(_sGeometry* geometry, _sDisplayList* list, const char* name, const std::vector<_sVertexPCT>& v,
                        const std::vector<unsigned short>& index) {
  geometry->setName(name);
  auto* vertices = make<_sVertexArrayPCT>();
  vertices->setVertexNumber(static_cast<uint32_t>(v.size()));
  // The buffer takes the vertices as they are, so setVertexNumber has to size it first and the
  // array's layout must be that of _sVertexPCT.
  std::copy(v.begin(), v.end(), static_cast<_sVertexPCT*>(vertices->getBuffer()));
  geometry->vertexArray = vertices;
  geometry->vertexDesc = _sVertexPCT::kDescription;
  geometry->vertexNumber = static_cast<uint32_t>(v.size());
  // 24 bytes are a position of 12, a colour of 4 and a uv of 8.
  geometry->strideSize = 24;
  geometry->vertexSize = static_cast<uint32_t>(24 * v.size());
  list->setName(name);
  list->geometry = geometry;
  list->index.setArraySize(static_cast<int32_t>(index.size()));
  std::copy(index.begin(), index.end(), list->index._pData);
  // Three indices make a triangle, so the index count must be a multiple of three; a remainder
  // would be left out of the count.
  list->polygonNumber = static_cast<uint32_t>(index.size() / 3);
  list->createPrimitiveList(1);
  _sPrimitiveList* run = list->primitiveList[0];
  run->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES;
  run->primitiveNumber = static_cast<uint32_t>(index.size() / 3);
  run->indexStart = 0;
  run->indexNumber = static_cast<uint32_t>(index.size());
  run->startNumber = 0;
  // The run names the lowest and highest vertex it uses, 0 to 3 for a single quad. The mesh must
  // have at least one vertex, since size() - 1 would wrap on an empty one. The 16-bit indices also
  // limit it to 65536 vertices.
  run->endNumber = static_cast<uint32_t>(v.size() - 1);
  run->vertexNumber = static_cast<uint32_t>(v.size());
  return list;
}

// Shape header i of one shape drawing the list with the state, its volumes the box lo..hi.
void addHeader(_sSceneDatabase* db, int32_t i, const char* name, _sState* state, _sDisplayList* list,
               const _sVector3d& lo, const _sVector3d& hi) {
  _sShapeHeader* header = db->getShapeHeader(i);
  header->setName(name);
  header->setFullName(name);
  header->createShape(1);
  _sShape* shape = header->shape[0];
  shape->setName(name);
  shape->state = state;
  shape->displayList = list;
  // The header has only this shape, so both get the same volumes. The box is taken from the caller
  // and not measured from the vertices, so it must be kept in step with the mesh.
  setVolumes(&shape->BSphere, &shape->BBoxCenter, &shape->BBoxSize, lo, hi);
  setVolumes(&header->BSphere, &header->BBoxCenter, &header->BBoxSize, lo, hi);
}

// One flat piece (a quad of two triangles) of the mesh: corners a, b, c, d in strip order.
void quad(std::vector<_sVertexPCT>& v, std::vector<unsigned short>& index, const _sVector3d& a, const _sVector3d& b,
          const _sVector3d& c, const _sVector3d& d) {
  // The base is read before the corners are added, so that several quads can share one mesh: a
  // second quad has base 4 and indices 4, 5, 6, 6, 5, 7.
  const auto base = static_cast<unsigned short>(v.size());
  const _sVector3d corner[4] = {a, b, c, d};
  // The edge from a to b is the picture's left side, with a at its bottom and b at its top; c and
  // d are the same on the right side.
  const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
  for (int k = 0; k < 4; ++k) {
    v.push_back(_sVertexPCT{{corner[k].x, corner[k].y, corner[k].z}, 0xFFFFFFFFu, {uv[k][0], uv[k][1]}});
  }
  // The two triangles share the diagonal b to c, and this order gives both the same winding.
  for (unsigned short k : {0, 1, 2, 2, 1, 3}) index.push_back(static_cast<unsigned short>(base + k));
}

// A bird of the beat phase: a body bar along z and two wings whose tips are lifted by tip
// (negative: lowered), spanning span to either side.
_sSceneDatabase* makeBird(const char* name, uint32_t frames, uint32_t colour,
                          const std::function<void(uint32_t frame, float& tip, float& span)>& beat) {
  _sSceneDatabase* db = makeDatabase(name);
  db->createState(1);
  // All frames share this one state and its plain texture. The colour goes into the texels as
  // given, without argb, so it must carry its own alpha byte.
  _sState* state = addState(db, 0, name, "bgV", texture(db, name, 8, 8, [&](uint32_t, uint32_t) { return colour; }), 0);
  const auto n = static_cast<int32_t>(frames);
  db->createGeometry(n);
  db->createDisplayList(n);
  db->createShapeHeader(n);
  for (int32_t f = 0; f < n; ++f) {
    float tip = 0.0f, span = 0.0f;
    // The callback sets the pose of frame f. Geometry, display list and shape header f belong
    // together, so a frame is chosen by its header's index.
    beat(static_cast<uint32_t>(f), tip, span);
    std::vector<_sVertexPCT> v;
    std::vector<unsigned short> index;
    // The body: two crossed strips along z.
    quad(v, index, {-0.06f, 0, -0.3f}, {-0.06f, 0, 0.3f}, {0.06f, 0, -0.3f}, {0.06f, 0, 0.3f});
    quad(v, index, {0, -0.06f, -0.3f}, {0, -0.06f, 0.3f}, {0, 0.06f, -0.3f}, {0, 0.06f, 0.3f});
    // The wings, root at the body's side, tip lifted.
    quad(v, index, {0.06f, 0, -0.1f}, {0.06f, 0, 0.15f}, {span, tip, -0.15f}, {span, tip, 0.05f});
    // The left wing is the right one with x negated, so a change to one wing has to be made to
    // both.
    quad(v, index, {-0.06f, 0, -0.1f}, {-0.06f, 0, 0.15f}, {-span, tip, -0.15f}, {-span, tip, 0.05f});
    const std::string frame = std::string(name) + "_" + std::to_string(f);
    meshList(db->getGeometry(f), db->getDisplayList(f), frame.c_str(), v, index);
    // The box follows the pose but never gets smaller than the body: a wing tip at 0.25 gives y
    // from -0.06 to 0.25, and a lowered tip extends it downwards instead.
    const float reach = std::max(span, 0.3f);
    addHeader(db, f, frame.c_str(), state, db->getDisplayList(f), {-reach, std::min(tip, -0.06f), -0.3f},
              {reach, std::max(tip, 0.06f), 0.3f});
  }
  return db;
}

}  // namespace

// Holds three textures and no state or mesh: the particle sheet, a lens flare ring and a tyre
// mark.
_sSceneDatabase* makeParticleDatabase() {
  _sSceneDatabase* db = makeDatabase("Particle");
  // The picture rectangles of the particle table, each holding one blob.
  struct Rect {
    uint32_t x0, y0, x1, y1;
  };
  // The table is static so that the lambda below can read it without a capture.
  static const Rect rects[] = {{0, 128, 128, 256},   {128, 128, 256, 256}, {256, 128, 384, 256}, {384, 128, 512, 256},
                               {256, 0, 384, 128},   {384, 0, 512, 128},   {128, 0, 192, 64},    {192, 0, 256, 64},
                               {128, 64, 192, 128},  {192, 64, 256, 128},  {0, 0, 32, 16}};
  texture(db, "Particle", kParticleTextureWidth, kParticleTextureHeight, [](uint32_t x, uint32_t y) {
    float a = 0.0f;
    for (const Rect& r : rects) {
      // The bounds are half open, so rectangles that touch don't share texels. Texels in no
      // rectangle keep alpha 0.
      if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) a = std::max(a, blob(x, y, r.x0, r.y0, r.x1, r.y1));
    }
    return argb(a, 0xFFFFFF);
  });
  texture(db, "LensFlare", 64, 64, [](uint32_t x, uint32_t y) { return argb(ring(x, y, 0, 0, 64), 0xFFF0D0); });
  texture(db, "TireMark", 32, 32, [](uint32_t x, uint32_t) {
    // The distance from the middle line runs from nearly 1 at either side to nearly 0 between
    // columns 15 and 16. Every row is alike, so the mark has no ends of its own.
    const float across = std::fabs((static_cast<float>(x) + 0.5f) / 16.0f - 1.0f);
    return argb(1.0f - across * across, kTireMarkTexel);
  });
  return db;
}

_sSceneDatabase* makeWaysideDatabase() {
  _sSceneDatabase* db = makeDatabase("Wayside");
  // Leaf, grass, dust, stone and insect, one 32 x 32 picture each from the top.
  static const uint32_t colours[5] = {0xC8A030u, 0x50A040u, 0xB0A080u, 0x808078u, 0x302010u};
  texture(db, "Wayside", kWaysideTextureWidth, kWaysideTextureHeight, [](uint32_t x, uint32_t y) {
    // The row picks the picture: y = 70 gives picture 2, whose top is y0 = 64. There are five
    // colours, so the texture must not be taller than 160.
    const uint32_t picture = y / 32;
    const uint32_t y0 = picture * 32;
    // The blob serves only as a test here: inside the circle the alpha is 1, outside 0, which
    // gives a hard-edged disc.
    return argb(blob(x, y, 0, y0, 32, y0 + 32) > 0.0f ? 1.0f : 0.0f, colours[picture]);
  });
  return db;
}

_sSceneDatabase* makeRainDropDatabase() {
  _sSceneDatabase* db = makeDatabase("char_rain_drop_m");
  _sTexture* map = texture(db, "char_rain_drop", 8, 32, [](uint32_t, uint32_t y) {
    // The drop is brightest at half its height and fades evenly to both ends; the top row has an
    // alpha of about 0.03.
    const float along = std::fabs((static_cast<float>(y) + 0.5f) / 16.0f - 1.0f);
    return argb(1.0f - along, 0xD0E0FF);
  });
  db->createState(1);
  _sState* state = addState(db, 0, "rain_drop", "efA", map, 2);
  db->createGeometry(1);
  db->createDisplayList(1);
  db->createShapeHeader(1);
  std::vector<_sVertexPCT> v;
  std::vector<unsigned short> index;
  // The quad hangs down from the origin, one unit wide and one long, so scaling its y lengthens
  // the drop without moving its upper end.
  quad(v, index, {-0.5f, -1, 0}, {-0.5f, 0, 0}, {0.5f, -1, 0}, {0.5f, 0, 0});
  meshList(db->getGeometry(0), db->getDisplayList(0), "rain_drop", v, index);
  addHeader(db, 0, "rain_drop", state, db->getDisplayList(0), {-0.5f, -1, 0}, {0.5f, 0, 0});
  return db;
}

_sSceneDatabase* makeLightGlareDatabase() {
  _sSceneDatabase* db = makeDatabase("LightGlare");
  texture(db, "LightGlare", kGlareTextureSize, kGlareTextureSize, [](uint32_t x, uint32_t y) {
    // The integer division rounds down to the corner of the 256-pixel cell: x = 300 gives x0 =
    // 256.
    const uint32_t x0 = x / 256 * 256, y0 = y / 256 * 256;
    const float dx = (static_cast<float>(x - x0) - 127.5f) / 128.0f;
    const float dy = (static_cast<float>(y - y0) - 127.5f) / 128.0f;
    float a = 0.0f;
    // The cells count down the columns: 0 is top left, 1 below it, 2 top right and 3 bottom right.
    switch ((y0 / 256) + 2 * (x0 / 256)) {
      case 0:  // round glow
        a = blob(x, y, x0, y0, x0 + 256, y0 + 256);
        break;
      case 1:  // star: two crossed streaks
        // Each streak reaches 0 at 1/12 of the half cell, about 11 texels from its axis, and also
        // fades towards its ends. Taking the larger of the two instead of their sum keeps the
        // crossing from going over 1.
        a = std::max(std::max(0.0f, 1.0f - std::fabs(dx) * 12.0f) * (1.0f - std::fabs(dy)),
                     std::max(0.0f, 1.0f - std::fabs(dy) * 12.0f) * (1.0f - std::fabs(dx)));
        break;
      case 2:  // horizontal streak
        a = std::max(0.0f, 1.0f - std::fabs(dy) * 10.0f) * (1.0f - std::fabs(dx));
        break;
      default:
        a = ring(x, y, x0, y0, 256);
        break;
    }
    return argb(a, 0xFFFFFF);
  });
  return db;
}

_sSceneDatabase* makeCrowDatabase() {
  return makeBird("crow", kCrowFrames, 0xFF181818u, [](uint32_t f, float& tip, float& span) {
    // The frames share one full beat, starting with the tips at their highest. The last frame
    // stops one step short of the first, so a loop shows no pose twice in a row.
    tip = 0.25f * std::cos(6.2831855f * static_cast<float>(f) / static_cast<float>(kCrowFrames));
    span = 0.55f;
  });
}

_sSceneDatabase* makeKiteDatabase() {
  return makeBird("kite", kKiteFrames, 0xFF6A4A2Au, [](uint32_t f, float& tip, float& span) {
    // The last frame is kept out of the beat, which is why the cosine below divides by kKiteFrames
    // - 1: the other frames loop among themselves.
    if (f + 1 == kKiteFrames) {
      // Soaring: wings spread flat.
      tip = 0.0f;
      span = 0.9f;
      return;
    }
    tip = 0.3f * std::cos(6.2831855f * static_cast<float>(f) / static_cast<float>(kKiteFrames - 1));
    span = 0.75f;
  });
}

_sSceneDatabase* makeRippleDatabase() {
  _sSceneDatabase* db = makeDatabase("eff_raindrop_ripple_m");
  // The map is plain white, so the ring's form comes from the mesh alone.
  _sTexture* map = texture(db, "eff_raindrop_ripple", 8, 8, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
  db->createState(1);
  _sState* state = addState(db, 0, "ripple", "efA", map, 2);
  db->createGeometry(1);
  db->createDisplayList(1);
  db->createShapeHeader(1);
  constexpr int kSegments = 24;
  std::vector<_sVertexPCT> v;
  std::vector<unsigned short> index;
  // The loop runs to kSegments inclusive, giving 25 pairs of vertices. The last pair lies where
  // the first does but has u = 1 instead of 0; reusing the first would run the picture backwards
  // across the last segment.
  for (int k = 0; k <= kSegments; ++k) {
    const float t = 6.2831855f * static_cast<float>(k) / kSegments;
    const float c = std::cos(t), s = std::sin(t);
    const float u = static_cast<float>(k) / kSegments;
    v.push_back(_sVertexPCT{{kRippleInner * c, 0.0f, kRippleInner * s}, 0xFFFFFFFFu, {u, 0.0f}});
    v.push_back(_sVertexPCT{{kRippleOuter * c, 0.0f, kRippleOuter * s}, 0xFFFFFFFFu, {u, 1.0f}});
  }
  for (int k = 0; k < kSegments; ++k) {
    // Inner vertices are even and outer ones odd, so segment k starts at 2k. The last, k = 23,
    // uses 46 to 49, the end of the 50 vertices.
    const auto a = static_cast<unsigned short>(2 * k);
    for (unsigned short d : {0, 1, 2, 2, 1, 3}) index.push_back(static_cast<unsigned short>(a + d));
  }
  meshList(db->getGeometry(0), db->getDisplayList(0), "ripple", v, index);
  addHeader(db, 0, "ripple", state, db->getDisplayList(0), {-kRippleOuter, 0, -kRippleOuter},
            {kRippleOuter, 0, kRippleOuter});
  return db;
}

_sSceneDatabase* makeSlipMarkDatabase() {
  _sSceneDatabase* db = makeDatabase("Tx_eff_road_slipmark_m");
  texture(db, "Tx_eff_road_slipmark", 32, 32, [](uint32_t x, uint32_t) {
    const float across = std::fabs((static_cast<float>(x) + 0.5f) / 16.0f - 1.0f);
    // This fade is linear, where the tyre mark's is a parabola, so the mark looks narrower: at
    // column 8 the alpha is about 0.53 against 0.78.
    return argb(1.0f - across, kTireMarkTexel);
  });
  return db;
}

_sSceneDatabase* makeTailLampLineDatabase() {
  _sSceneDatabase* db = makeDatabase("TailLampLine");
  texture(db, "TailLampLine", kTailLampLineWidth, kTailLampLineHeight, [](uint32_t x, uint32_t) {
    // The alpha rises from 0 in the first column to exactly 1 in the last, which is why it divides
    // by the width less one; the width must be at least 2.
    return argb(static_cast<float>(x) / static_cast<float>(kTailLampLineWidth - 1), 0xFF2020u);
  });
  return db;
}

_sSceneDatabase* makeSmokeSeparatedDatabase() {
  _sSceneDatabase* db = makeDatabase("SmokeSeparated");
  for (uint32_t i = 0; i < kSmokeSeparatedTextures; ++i) {
    // Texture 3 is twice the size of the others. Each is one flat texel value, so
    // kSmokeSeparatedTexel needs an entry for every index below kSmokeSeparatedTextures.
    const uint32_t size = i == 3 ? 256 : 128;
    const std::string name = "SmokeSeparated_" + std::to_string(i);
    texture(db, name.c_str(), size, size, [i](uint32_t, uint32_t) { return kSmokeSeparatedTexel[i]; });
  }
  return db;
}

namespace {

// Seven-segment digits in a cell of 128 x 128 (x across, y down): segments a (top) to g
// (middle) as bits 0 to 6.
bool segmentLit(uint32_t digit, uint32_t x, uint32_t y) {
  static const uint8_t kDigits[4] = {0x00, 0x06, 0x5B, 0x4F};  // none, 1, 2, 3
  // The mask keeps the index within the four entries whatever digit is passed.
  const uint8_t bits = kDigits[digit & 3];
  // The horizontal bars overlap the vertical ones by 4 pixels on each side, and the upper and
  // lower halves meet at y = 64, so lit neighbours join without a gap.
  const bool across = x >= 36 && x < 92;
  const bool left = x >= 28 && x < 40, right = x >= 88 && x < 100;
  const bool upper = y >= 20 && y < 64, lower = y >= 64 && y < 108;
  const bool seg[7] = {across && y >= 16 && y < 28, right && upper, right && lower, across && y >= 100 && y < 112,
                       left && lower, left && upper, across && y >= 58 && y < 70};
  for (int k = 0; k < 7; ++k) {
    if ((bits >> k & 1) != 0 && seg[k]) return true;
  }
  return false;
}

}  // namespace

_sSceneDatabase* makeStartCountDatabase() {
  _sSceneDatabase* db = makeDatabase("RAC020_start_countdown_lm");
  texture(db, "RAC020_start_countdown", kStartCountTextureSize, kStartCountTextureSize, [](uint32_t x, uint32_t y) {
    // The quarters by count index: 3 top left, 2 top right, 1 bottom left, 0 (the start) bottom
    // right, a bright ring.
    const uint32_t cx = x % 128, cy = y % 128;
    // The top half adds 2 and the left half 1: the texel (200, 50) is top right, so its index is 2
    // and its place in the cell is (72, 50).
    const uint32_t index = (y < 128 ? 2u : 0u) + (x < 128 ? 1u : 0u);
    if (index == 0) return argb(ring(cx, cy, 0, 0, 128), 0xFFE040);
    return segmentLit(index, cx, cy) ? 0xFFFFF0C0u : 0x00000000u;
  });
  return db;
}

_sSceneDatabase* makeTimeExtendedDatabase() {
  _sSceneDatabase* db = makeDatabase("RAC000_notice_time_extended_m");
  texture(db, "RAC000_notice_time_extended", kNoticeTextureWidth, kNoticeTextureHeight, [](uint32_t x, uint32_t y) {
    // The notice in u 0 to 0.875 and v 0 to 0.4375: a gold plate with a row of letter blocks;
    // the flash below it in v 0.5 to 1: a white streak fading to its ends.
    const float u = (static_cast<float>(x) + 0.5f) / kNoticeTextureWidth;
    const float v = (static_cast<float>(y) + 0.5f) / kNoticeTextureHeight;
    if (u < 0.875f && v < 0.4375f) {
      // The blocks repeat every 20 pixels, 14 drawn and 6 left as plate, which puts 20 of them
      // between x = 24 and 424.
      const bool letter = y >= 8 && y < 20 && x >= 24 && x < 424 && (x - 24) % 20 < 14;
      return letter ? 0xFF302010u : 0xF0F0C040u;
    }
    if (u < 0.875f && v >= 0.5f) {
      // This is 1 at u = 0.4375, the middle of the strip, and 0 at both ends; the next line does
      // the same over v, with its peak at 0.75.
      const float along = 1.0f - std::fabs(u / 0.875f * 2.0f - 1.0f);
      const float across = 1.0f - std::fabs((v - 0.5f) * 4.0f - 1.0f);
      return argb(along * across, 0xFFFFFF);
    }
    // What is left, the right eighth and the band between plate and flash, stays clear and keeps
    // the two pictures apart.
    return 0x00000000u;
  });
  return db;
}

// The table is built on the first call and drives writeEffectDatabases, so a new database needs a
// row here to be written. The paths are relative to the data directory; the last one leads to the
// directory above it.
const std::vector<EffectDatabase>& effectDatabases() {
  static const std::vector<EffectDatabase> list = {
      {"EFFECT/Particle.zfo", &makeParticleDatabase},
      {"EFFECT/Wayside.zfo", &makeWaysideDatabase},
      {"DEMO/char_rain_drop_m.zfo", &makeRainDropDatabase},
      {"EFFECT/LightGlare.zfo", &makeLightGlareDatabase},
      {"EFFECT/crow.zfo", &makeCrowDatabase},
      {"EFFECT/kite.zfo", &makeKiteDatabase},
      {"DEMO/eff_raindrop_ripple_m.zfo", &makeRippleDatabase},
      {"TEST/SoftEffect/Tx_eff_road_slipmark_m.zfo", &makeSlipMarkDatabase},
      {"EFFECT/RAC020_start_countdown_lm.zfo", &makeStartCountDatabase},
      {"EFFECT/RAC000_notice_time_extended_m.zfo", &makeTimeExtendedDatabase},
      {"TEST/TailLampLine.zfo", &makeTailLampLineDatabase},
      {"../SmokeSeparated.zfo", &makeSmokeSeparatedDatabase},
  };
  return list;
}

bool writeEffectDatabases(const std::string& dataDir) {
  namespace fs = std::filesystem;
  // A failure doesn't stop the loop: the remaining databases are still written, and the result is
  // false if any of them failed.
  bool ok = true;
  for (const EffectDatabase& e : effectDatabases()) {
    const fs::path path = fs::path(dataDir) / e.file;
    // The temporary file sits in the target's own directory, so the rename stays on one file
    // system. It keeps the .zfo ending because the extension chooses the written form:
    // EFFECT/crow.zfo goes through EFFECT/.crow.tmp.zfo.
    const fs::path temp = path.parent_path() / ("." + path.stem().string() + ".tmp.zfo");
    std::error_code ec;
    // The error code isn't tested here; a directory that could not be made shows up as a failed
    // write just below.
    fs::create_directories(path.parent_path(), ec);
    if (!writeDatabase(e.make(), temp.string())) {
      ok = false;
      continue;
    }
    // Only a completely written file takes the final name, so a failed write leaves an earlier
    // database as it was. The call sets ec anew, so an error from creating the directories does
    // not count here.
    fs::rename(temp, path, ec);
    if (ec) ok = false;
  }
  return ok;
}

}  // namespace mkscenedb
