// The data tree's cars: part models of boxes with locator bones, the texture database, the
// lamp anchors' settings files and the shared light models.
#include "tools/mkscenedb/CarDatabase.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <utility>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"
#include "tools/ddswriter/DdsWriter.h"
#include "game/attract/ShopTuningModels.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/CubeDatabase.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

using namespace _sSerial;

namespace {

constexpr uint32_t kPaint = 0xFFB01818u;
constexpr uint32_t kDark = 0xFF202024u;
constexpr uint32_t kLampWhite = 0xFFF0F0E0u;
constexpr uint32_t kLampRed = 0xFFE02010u;
constexpr uint32_t kGlass = 0x8060A0C0u;
constexpr uint32_t kRubber = 0xFF181818u;
constexpr uint32_t kMetal = 0xFFA0A0A8u;
// One string serves as the gloss texture's name and as the symbol under which texture.zfo exports
// it and the body imports it, so both ends of the link change together.
constexpr const char kSpecularSymbol[] = "car_specular";
constexpr unsigned char kBaseTexture = 1;
constexpr unsigned char kGlossTexture = 5;

CarBox box(const char* shape, const char* material, const char* shader, unsigned char fill, _sVector3d lo,
           _sVector3d hi, uint32_t colour, const char* texture = "", uint32_t size = 0) {
  return CarBox{shape, material, shader, fill, lo, hi, colour, texture, size};
}

// Returns the table by value for carParts(). Boxes that name the same material share one state in
// makeCarPart, taken from the first of them, so boxes with a common material name need the same
// shader, fill and texture; their vertex colours may differ.
std::vector<CarPart> makeParts() {
  std::vector<CarPart> parts;
  // The body: paint, head and tail lamps; locators for the plate, the sticker, the lamps, the
  // retractable lamp pod, the exhaust and its two after-fire anchors.
  parts.push_back(
      {0x4101,
       kCarPartLocators,
       "body",
       {{"body",
         {box("body_Shape", "body_paint", "carDSC1GF", 0, {-0.85f, 0.25f, -2.1f}, {0.85f, 1.05f, 2.1f}, kPaint,
              "body_base", 8)}},
        {"cabin", {box("cabin_Shape", "cabin_dark", "carDF", 0, {-0.7f, 1.05f, -1.0f}, {0.7f, 1.35f, 0.6f}, kDark)}},
        {"tail", {box("tail_Shape", "tail_brake", "carAddV", 0, {-0.8f, 0.7f, -2.12f}, {-0.5f, 0.85f, -2.1f}, kLampRed),
                  box("rear_Shape", "rear_on_Rr", "carAddV", 0, {0.5f, 0.7f, -2.12f}, {0.8f, 0.85f, -2.1f}, kLampRed)}},
        {"head", {box("head_Shape", "head_on", "lamp", 0, {-0.8f, 0.6f, 2.1f}, {0.8f, 0.7f, 2.12f}, kLampWhite,
                      "head_lamp", 4)}}},
       {{"Locator_License", {0x4101, 0xF801, 0, 0}, {0.0f, 0.45f, -2.12f}},
        {"Locator_MOT", {0x85FF, 0xF802, 0, 0}, {0.5f, 1.2f, 0.55f}},
        {"Locator_TailL", {0x4101, 0xF8FF, 0, 0}, {0.0f, 0.78f, -2.12f}},
        {"Locator_RetracL_hinge", {0x4101, 0x50FF, 0, 40}, {0.0f, 1.0f, 1.7f}},
        {"Locator_Muffler", {0x4101, 0x7C01, 0, 0}, {0.5f, 0.3f, -2.1f}},
        // The exhaust's after-fire anchors, at the pipe's mouth.
        {"Locator_Muffler_Effect_L", {0x4101, 0xF8FF, 0, 0}, {0.5f, 0.3f, -2.3f}},
        {"Locator_Muffler_Effect_R", {0x4101, 0xF8FF, 0, 0}, {0.35f, 0.3f, -2.3f}},
        {"Locator_Driver", {0x4101, 0xA501, 0, 0}, {0.35f, 0.5f, 0.0f}}},
       true});
  // The retractable lamp pod carries the head lamps' locators.
  parts.push_back({0x5001,
                   kCarPartLocators,
                   "lamp_pod",
                   {{"lamp_pod", {box("pod_Shape", "pod_paint", "carDSC1GF", 0, {-0.8f, -0.05f, -0.2f}, {0.8f, 0.05f, 0.2f},
                                      kPaint, "pod_base", 4)}}},
                   {{"Locator_HeadL_L", {0x5001, 0xF8FF, 0, 0}, {0.55f, 0.0f, 0.2f}},
                    {"Locator_HeadL_R", {0x5001, 0xF8FF, 0, 0}, {-0.55f, 0.0f, 0.2f}}},
                   false});
  // Modelled around its own origin: the body's Locator_Muffler holds this id, 0x7C01, and lies at
  // (0.5, 0.3, -2.1). Set there, the pipe reaches from z -2.3 to -2.1, which puts its mouth at
  // Locator_Muffler_Effect_L.
  parts.push_back({0x7C01, 0, "muffler",
                   {{"muffler", {box("muffler_Shape", "muffler_metal", "carDF", 0, {-0.05f, -0.05f, -0.2f},
                                     {0.05f, 0.05f, 0.0f}, kMetal)}}},
                   {}, false});
  parts.push_back({0x8501, 0, "glass",
                   {{"glass", {box("glass_Shape", "glass_clear", "glass", 2, {-0.72f, 1.05f, 0.6f}, {0.72f, 1.3f, 0.7f},
                                   kGlass)}}},
                   {}, false});
  parts.push_back({0x8801, 0, "sticker_side",
                   {{"sticker_side", {box("side_Shape", "side_sticker", "carDSC1GF", 0, {0.85f, 0.5f, -0.5f},
                                          {0.86f, 0.7f, 0.5f}, 0xFFFFFFFFu, "side_sticker", 8)}}},
                   {}, false});
  // The aero set: a piece each on the front, the side and the rear, each its own header named
  // with the footer the car model shows or hides it by ("_Fr_Shape", "_Si_Shape", "_Rr_Shape"),
  // each carrying the team sticker's placeholder sheet.
  parts.push_back({0x8880, 0, "aero",
                   {{"teamST_Fr_Shape", {box("teamST_Fr_Shape", "teamST", "carDSC1GF", 0, {-0.3f, 0.9f, 2.1f},
                                             {0.3f, 1.0f, 2.11f}, 0xFFFFFFFFu, "Tx_cmn_teamST_dummy", 8)}},
                    {"teamST_Si_Shape", {box("teamST_Si_Shape", "teamST", "carDSC1GF", 0, {0.85f, 0.8f, -0.4f},
                                             {0.86f, 0.95f, 0.4f}, 0xFFFFFFFFu, "Tx_cmn_teamST_dummy", 8)}},
                    {"teamST_Rr_Shape", {box("teamST_Rr_Shape", "teamST", "carDSC1GF", 0, {-0.3f, 0.9f, -2.11f},
                                             {0.3f, 1.0f, -2.1f}, 0xFFFFFFFFu, "Tx_cmn_teamST_dummy", 8)}}},
                   {}, false});
  parts.push_back({0x8A01, 0, "decal",
                   {{"decal", {box("decal_Shape", "decal_art", "carDSC1GF", 0, {-0.86f, 0.5f, -0.5f}, {-0.85f, 0.7f, 0.5f},
                                   0xFFFFFFFFu, "decal_art", 4)}}},
                   {}, false});
  // The event stickers: four slots along the roof, each its own header ("_00_Shape" to
  // "_03_Shape") whose material ("cmn_eventST_A" to "D") takes the slot's sticker sheet.
  {
    CarPart stickers{0x9B01, 0, "event_sticker", {}, {}, false};
    for (int k = 0; k < 4; ++k) {
      char header[32];
      std::snprintf(header, sizeof header, "event_%02d_Shape", k);
      const std::string material = std::string("cmn_eventST_") + static_cast<char>('A' + k);
      // Slots are 0.18 long and start 0.2 apart, leaving a gap of 0.02: slot 0 covers z -0.4 to
      // -0.22 and slot 3 covers 0.2 to 0.38, within the cabin roof's -1.0 to 0.6. They stand at y
      // 1.35, the cabin's top.
      const float z0 = -0.4f + 0.2f * static_cast<float>(k);
      stickers.headers.push_back({header, {box(header, "", "carDSC1GF", 0, {-0.2f, 1.35f, z0}, {0.2f, 1.36f, z0 + 0.18f},
                                               0xFFFFFFFFu, "", 8)}});
      // Slot k = 2 gets material cmn_eventST_C and texture cmn_eventST_C_dummy. The names must
      // differ between slots, since makeCarPart would fold equal names into one state and the
      // slots could not take separate sheets.
      stickers.headers.back().boxes[0].material = material;
      stickers.headers.back().boxes[0].texture = material + "_dummy";
    }
    parts.push_back(stickers);
  }
  parts.push_back({0xA501, 0, "driver",
                   {{"driver", {box("driver_Shape", "driver_suit", "carDF", 0, {-0.2f, 0.0f, -0.2f}, {0.2f, 0.7f, 0.2f},
                                    0xFF2040A0u)}}},
                   {}, false});
  // The wheels: a tyre of its own side texture with a heated disc; separate right-hand model.
  parts.push_back({0x0101, kCarTyreRightModel, "tire",
                   {{"tire", {box("shadow_tire_Shape", "tire_side", "carDSC1GF", 0, {-0.11f, -0.32f, -0.32f},
                                  {0.11f, 0.32f, 0.32f}, kRubber, "tire_tireside", 8),
                              box("noshadow_disc_Shape", "disc_heat", "carDSGF", 0, {0.0f, -0.2f, -0.2f}, {0.12f, 0.2f, 0.2f},
                                  kMetal)}}},
                   {}, false});
  parts.push_back({0x9401, 0, "caliper",
                   {{"caliper_front", {box("CALIPER_Fr_Shape", "caliper_paint", "carDF", 0, {0.0f, 0.1f, 0.1f},
                                           {0.1f, 0.25f, 0.25f}, 0xFFE0C000u)}},
                    {"caliper_rear", {box("CALIPER_Rr_Shape", "caliper_paint", "carDF", 0, {0.0f, 0.1f, -0.25f},
                                          {0.1f, 0.25f, -0.1f}, 0xFFE0C000u)}}},
                   {}, false});
  return parts;
}

_sMatrix34 translation(const _sVector3d& t) {
  _sMatrix34 m = _sMatrix34::unit;
  m.m[0][3] = t.x;
  m.m[1][3] = t.y;
  m.m[2][3] = t.z;
  return m;
}

// The sphere shares the box's centre and has half its diagonal as radius, so it encloses all
// corners: the unscaled muffler box of 0.1 x 0.1 x 0.2 gives about 0.122. Needs lo <= hi on each
// axis.
void setBounds(_sVector4d* sphere, _sVector3d* centre, _sVector3d* size, const _sVector3d& lo, const _sVector3d& hi) {
  *centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  *size = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
  *sphere = {centre->x, centre->y, centre->z,
             0.5f * std::sqrt(size->x * size->x + size->y * size->y + size->z * size->z)};
}

// A texture of the database of one colour, size x size texels, of the given use (the car
// driver binds a material's textures to its samplers by it: 1 the colour map, 5 the gloss map).
_sTexture* ownTexture(_sSceneDatabase* db, const std::string& name, uint32_t size, uint32_t colour,
                      unsigned char type = kBaseTexture) {
  const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(size, size, 1),
                                         [colour](uint32_t, uint32_t, uint32_t, uint32_t) { return colour; });
  const std::string file = name + ".dds";
  _sTexture* texture = addTexture(db, name.c_str(), addTextureImage(db, file.c_str(), &dds), size, size, false);
  texture->textureType = type;
  return texture;
}

// Takes 0xAARRGGBB apart and returns it in the order red, green, blue, alpha: kPaint, 0xFFB01818,
// becomes about (0.690, 0.094, 0.094, 1.0).
_sVector4d unitColour(uint32_t argb) {
  auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; };
  return {channel(16), channel(8), channel(0), channel(24)};
}

// The lit car materials' parameters: the paint (the box colour) as the base, the diffuse light,
// the reflection, the fresnel rim and the colour in shadow.
void setCarParameters(_sState* state, uint32_t colour) {
  const std::pair<const char*, _sVector4d> parameters[] = {
      {"zuvoSA_color", unitColour(colour)},
      {"zuvoSA_dif", {1.0f, 1.0f, 1.0f, 1.0f}},
      {"zuvoSA_spec", {0.25f, 0.25f, 0.25f, 1.0f}},
      {"zuvoSA_fresnel", {0.15f, 0.15f, 0.15f, 1.0f}},
      {"zuvoSA_shadowColor", {0.5f, 0.5f, 0.5f, 1.0f}},
  };
  state->userParameter.setArraySize(static_cast<int32_t>(std::size(parameters)));
  for (size_t i = 0; i < std::size(parameters); ++i) {
    state->userParameter[static_cast<int32_t>(i)].setName(parameters[i].first);
    state->userParameter[static_cast<int32_t>(i)].setValue(_sVariant(parameters[i].second));
  }
}

// The eight corners of the box, position, outward normal, colour, corner UVs.
void boxGeometry(_sGeometry* geometry, _sDisplayList* list, const CarBox& b, float scale, const std::string& name) {
  geometry->setName(name.c_str());
  auto* vertices = make<_sVertexArrayPNCT>();
  // The vertex count has to be set before getBuffer is called, because the loop writes eight
  // vertices straight into that memory.
  vertices->setVertexNumber(8);
  auto* v = static_cast<_sVertexPNCT*>(vertices->getBuffer());
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z, a set bit meaning
    // the high side. Corner 5 is binary 101, so it takes hi.x, lo.y and hi.z.
    const float sx = i & 1 ? 1.0f : -1.0f, sy = i & 2 ? 1.0f : -1.0f, sz = i & 4 ? 1.0f : -1.0f;
    v[i].position = {scale * (i & 1 ? b.hi.x : b.lo.x), scale * (i & 2 ? b.hi.y : b.lo.y),
                     scale * (i & 4 ? b.hi.z : b.lo.z)};
    // 0.57735 is 1 / sqrt(3), which makes the diagonal normal one unit long. With only eight
    // vertices, the three faces at a corner share this normal.
    v[i].normal = {sx * 0.57735f, sy * 0.57735f, sz * 0.57735f};
    v[i].color = b.colour;
    v[i].uv0 = {i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f};
  }
  geometry->vertexArray = vertices;
  // These fields describe the buffer just filled and must agree with _sVertexPNCT: 12 bytes of
  // position, 12 of normal, 4 of colour and 8 of UV make the stride of 36, and eight vertices make
  // 288 bytes.
  geometry->vertexDesc = 0x2B;
  geometry->vertexNumber = 8;
  geometry->strideSize = 36;
  geometry->vertexSize = 8 * 36;
  list->setName(name.c_str());
  setBoxTriangles(list, geometry);
}

// The stream of the database, imports (from the texture database `from`) and exports set on the
// writer first; empty on failure.
Bytes streamWith(_sSceneDatabase* db, kormelin::Object* imported, kormelin::Object* exported, const char* from = nullptr) {
  // Serializes into memory. For an import, the texture is recorded as a symbol of the database
  // named by from, so from must be given along with imported. For an export, the objects enter the
  // writer's database first and the texture is then given its symbol.
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  if (imported != nullptr && !writer.getDatabase()->setImportSymbol(imported, kSpecularSymbol, from)) return {};
  if (exported != nullptr) {
    writer.getDatabase()->addObjectRecursive(db);
    if (!writer.getDatabase()->setExportSymbol(exported, kSpecularSymbol)) return {};
  }
  const std::string file = std::string(db->getName()) + ".zfo";
  // With an export the database is already in the writer, so serialize gets null for its root
  // object; otherwise db itself is passed.
  if (!writer.serialize(exported != nullptr ? nullptr : db, file.c_str(), db->getName(), &sink)) return {};
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

// Refuses empty input, which is how a failed streamWith reaches this point and becomes a false
// result. The data goes to a neighbour file first (body.zfo by way of .body.zfo.tmp) and is
// renamed only when complete, so a failed write leaves an earlier file as it was.
bool writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  if (bytes.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first in the condition so that the file is closed after a short write too; its
  // own result counts because buffered bytes may be written out only at that point.
  if (std::fclose(f) != 0 || !whole) return false;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
  return writeBytes(path, Bytes(text.begin(), text.end()));
}

}  // namespace

const std::vector<CarPart>& carParts() {
  static const std::vector<CarPart> parts = makeParts();
  return parts;
}

// The section names are an effect prefix plus a locator's name, so they must follow the locators
// listed in makeParts: Locator_TailL in the body, Locator_HeadL_L and Locator_HeadL_R in the lamp
// pod. Other parts yield empty text, and writeCar then writes no .ini.
std::string carPartSettings(const std::string& partName) {
  if (partName == "body") {
    return "[ tail_lamp_effect_Locator_TailL ]\nthickness_type = 2\ntrs_x = 0.0\ntrs_y = 0.05\ntrs_z = -0.02\n";
  }
  if (partName == "lamp_pod") {
    std::string t;
    for (const char* side : {"L", "R"}) {
      const std::string loc = std::string("Locator_HeadL_") + side;
      // The left lamp's glare is warm (colour 1), the right one's cool (colour 2).
      t += "[ glare_effect_" + loc + " ]\ncolor_type = " + (side[0] == 'L' ? "1" : "0x2") +
           "\ntrs_x = 0.0\ntrs_y = 0.0\ntrs_z = 0.05\n\n";
      t += "[ irradiate_effect_" + loc + " ]\ncolor_type = 1\ntrs_x = 0.0\ntrs_y = -0.02\ntrs_z = 0.1\n\n";
    }
    return t;
  }
  return std::string();
}

std::string carTexturesName(const std::string& carCode) { return carCode + "_texture"; }

_sSceneDatabase* makeCarTextures(const std::string& carCode) {
  _sSceneDatabase* db = makeDatabase(carTexturesName(carCode).c_str());
  // Must stay the database's first texture: writeCar fetches it with getTexture(0).
  ownTexture(db, kSpecularSymbol, kSpecularSize, 0xFFFFFFFFu, kGlossTexture);
  return db;
}

// Works in passes: collect the distinct materials and count the boxes, because the create calls
// take the final sizes; make the states; make geometry, display lists and shapes; add the
// skeleton. specular is cast straight from void*, so it has to be a _sTexture pointer when it is
// passed in.
_sSceneDatabase* makeCarPart(const CarPart& part, float scale, void* specular) {
  _sSceneDatabase* db = makeDatabase(part.name.c_str());
  auto* shared = static_cast<_sTexture*>(specular);
  if (shared != nullptr) db->addTexture(shared);
  _sTexture* ownSpecular = nullptr;

  // Materials in order of first use, each with its base texture.
  std::vector<const CarBox*> materials;
  size_t boxes = 0;
  for (const CarHeader& h : part.headers) {
    for (const CarBox& b : h.boxes) {
      ++boxes;
      bool seen = false;
      // Compared by name: the first box of a name supplies shader, fill, texture and colour
      // parameters, and later ones add just geometry. The pointers refer into part, which stays
      // unchanged throughout.
      for (const CarBox* m : materials) seen = seen || m->material == b.material;
      if (!seen) materials.push_back(&b);
    }
  }
  db->createState(static_cast<int32_t>(materials.size()));
  std::map<std::string, _sState*> stateOf;
  for (size_t i = 0; i < materials.size(); ++i) {
    const CarBox& m = *materials[i];
    _sState* state = db->getState(static_cast<int32_t>(i));
    state->setName(m.material.c_str());
    state->setFullName(m.material.c_str());
    state->shaderName.set(m.shader.c_str());
    state->fillType = m.fill;
    state->cullMode = 2;
    // rfind with position 0 is a prefix test: carDSC1GF, carDF and carDSGF pass at fill 0, while
    // lamp and glass do not. carAddV has the prefix but is excluded by name.
    const bool opaqueCar = m.fill == 0 && m.shader.rfind("car", 0) == 0 && m.shader != "carAddV";
    // Opaque car materials get five entries even without a base texture, because the gloss map
    // sits at index 4. Of the others, head_on gets one entry and glass_clear none.
    state->texture.setArraySize(opaqueCar ? 5 : (m.texture.empty() ? 0 : 1));
    if (!m.texture.empty()) state->texture.set(0, ownTexture(db, m.texture, m.textureSize, 0xFFFFFFFFu));
    if (opaqueCar) {
      // Without a shared texture, one gloss map is made at the first opaque car material and
      // reused by the rest; a part with no such material gets none.
      if (shared == nullptr && ownSpecular == nullptr) ownSpecular = ownTexture(db, kSpecularSymbol, kSpecularSize, 0xFFFFFFFFu, kGlossTexture);
      state->texture.set(4, shared != nullptr ? shared : ownSpecular);
    }
    if (m.shader != "lightCone") setCarParameters(state, m.colour);
    stateOf[m.material] = state;
  }

  db->createGeometry(static_cast<int32_t>(boxes));
  db->createDisplayList(static_cast<int32_t>(boxes));
  db->createShapeHeader(static_cast<int32_t>(part.headers.size()));
  // Runs over the boxes of all headers, so that geometry and display list number next belong to
  // the same box. It ends equal to boxes, the size both arrays were created with.
  int32_t next = 0;
  for (size_t h = 0; h < part.headers.size(); ++h) {
    const CarHeader& ch = part.headers[h];
    _sShapeHeader* header = db->getShapeHeader(static_cast<int32_t>(h));
    header->setName(ch.name.c_str());
    header->setFullName(ch.name.c_str());
    header->createShape(static_cast<int32_t>(ch.boxes.size()));
    // Starts turned inside out, so that the first box replaces both corners; a header therefore
    // needs at least one box.
    _sVector3d lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t s = 0; s < ch.boxes.size(); ++s) {
      const CarBox& b = ch.boxes[s];
      _sShape* shape = header->shape[static_cast<int32_t>(s)];
      shape->setName(b.shape.c_str());
      shape->state = stateOf[b.material];
      boxGeometry(db->getGeometry(next), db->getDisplayList(next), b, scale, b.shape);
      shape->displayList = db->getDisplayList(next);
      ++next;
      // Scaled like the vertices in boxGeometry, since the bounds must fit what is drawn: at 1.15
      // the body's hi.z of 2.1 becomes 2.415.
      const _sVector3d blo{b.lo.x * scale, b.lo.y * scale, b.lo.z * scale};
      const _sVector3d bhi{b.hi.x * scale, b.hi.y * scale, b.hi.z * scale};
      setBounds(&shape->BSphere, &shape->BBoxCenter, &shape->BBoxSize, blo, bhi);
      lo = {std::fmin(lo.x, blo.x), std::fmin(lo.y, blo.y), std::fmin(lo.z, blo.z)};
      hi = {std::fmax(hi.x, bhi.x), std::fmax(hi.y, bhi.y), std::fmax(hi.z, bhi.z)};
    }
    setBounds(&header->BSphere, &header->BBoxCenter, &header->BBoxSize, lo, hi);
  }

  // One skeleton: a bone per header at the origin, then the locators.
  db->createSkeleton(1);
  _sSkeleton* skeleton = db->getSkeleton(0);
  skeleton->setName(part.name.c_str());
  skeleton->setFullName(part.name.c_str());
  // Header bones take the indices from 0, locators follow, and b runs on through both loops. The
  // body has four headers and eight locators, which makes twelve bones.
  skeleton->createBone(static_cast<int32_t>(part.headers.size() + part.locators.size()));
  int32_t b = 0;
  for (size_t h = 0; h < part.headers.size(); ++h, ++b) {
    _sBone* bone = skeleton->getBone(b);
    bone->setName(part.headers[h].name.c_str());
    bone->parentIndex = -1;
    bone->blendIndex = -1;
    bone->shapeHeaderIndex = static_cast<int32_t>(h);
    bone->shapeHeader = db->getShapeHeader(static_cast<int32_t>(h));
  }
  for (const CarLocator& l : part.locators) {
    _sBone* bone = skeleton->getBone(b++);
    bone->setName(l.name.c_str());
    bone->parentIndex = -1;
    bone->blendIndex = -1;
    bone->shapeHeaderIndex = -1;
    // The bone has no parent, so this is its place in the part itself. The scale is applied to the
    // offset, not to the matrix: Locator_License at y 0.45 lands at 0.5175 for a scale of 1.15.
    bone->mtxLocal = translation({l.at.x * scale, l.at.y * scale, l.at.z * scale});
    bone->mtxDefault = bone->mtxLocal;
    bone->userParameter.setArraySize(static_cast<int32_t>(l.params.size()));
    for (size_t p = 0; p < l.params.size(); ++p) {
      bone->userParameter[static_cast<int32_t>(p)].setName(("param" + std::to_string(p)).c_str());
      bone->userParameter[static_cast<int32_t>(p)].setValue(_sVariant(l.params[p]));
    }
  }
  return db;
}

// The name's prefix decides the kind: LightCone gives a transparent box 6 units deep without a
// texture, another name an opaque one 0.05 deep with a texture 4 texels square. Neither shader
// begins with "car", so makeCarPart adds no gloss map.
_sSceneDatabase* makeLightModel(const char* name, uint32_t colour) {
  const bool cone = std::string(name).rfind("LightCone", 0) == 0;
  CarPart light{0, 0, name,
                {{name, {box((std::string(name) + "_Shape").c_str(), name, cone ? "lightCone" : "lamp", cone ? 2 : 0,
                             {-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, cone ? 6.0f : 0.05f}, colour, cone ? "" : "plate_light",
                             cone ? 0u : 4u)}}},
                {}, false};
  return makeCarPart(light, 1.0f);
}

// The order is tied to the colours array in writeCarTree, which is indexed by position.
const std::vector<std::string>& lightModelFiles() {
  static const std::vector<std::string> files = {
      "LIGHT/LightConeYellowDry.zfo", "LIGHT/LightConeYellowRain.zfo", "LIGHT/LightConeBlueDry.zfo",
      "LIGHT/LightConeBlueRain.zfo",  "NUMBER_PLATE/LicensePlateLight.zfo"};
  return files;
}

bool writeCar(const std::string& carFolder, float scale) {
  namespace fs = std::filesystem;
  // The last path component is the car code, so carFolder must not end in a separator, which would
  // leave the code empty.
  const std::string code = fs::path(carFolder).filename().string();
  _sSceneDatabase* textures = makeCarTextures(code);
  _sTexture* specular = textures->getTexture(0);
  bool ok = writeBytes(fs::path(carFolder) / "texture.zfo", streamWith(textures, nullptr, specular));
  const std::string from = carTexturesName(code);
  // After a first failure ok short-circuits the remaining writes, though the loop still builds and
  // unlinks each database. The textures database outlives the loop because the body borrows its
  // gloss texture.
  for (const CarPart& part : carParts()) {
    _sSceneDatabase* db = makeCarPart(part, scale, part.importsSpecular ? specular : nullptr);
    const Bytes bytes = streamWith(db, part.importsSpecular ? specular : nullptr, nullptr, from.c_str());
    db->unlink();
    // Ids below 0x4000 are written as wheels: 0x0101 gives tire_FL.zfo and, with
    // kCarTyreRightModel set, tire_FR.zfo with identical bytes. The muffler's 0x7C01 takes the
    // other branch to muffler.zfo.
    if (part.id < 0x4000) {
      ok = ok && writeBytes(fs::path(carFolder) / (part.name + "_FL.zfo"), bytes);
      if ((part.attribute & kCarTyreRightModel) != 0) ok = ok && writeBytes(fs::path(carFolder) / (part.name + "_FR.zfo"), bytes);
    } else {
      ok = ok && writeBytes(fs::path(carFolder) / (part.name + ".zfo"), bytes);
    }
    const std::string settings = carPartSettings(part.name);
    if (!settings.empty()) ok = ok && writeText(fs::path(carFolder) / (part.name + ".ini"), settings);
  }
  textures->unlink();
  return ok;
}

bool writeCarTree(const std::string& dataCar, const std::string& referenceCode, const std::string& secondCode) {
  return writeCarTree(dataCar, referenceCode, secondCode, {});
}

namespace {

// The tuning shop's parts-window models below data/CAR/SHOP_MODEL/TUNING: the backdrop, a wide
// dark wall, and one box per tuning part of the car tables, each of its own size and colour.
bool writeShopModels(const std::filesystem::path& dataCar) {
  const std::filesystem::path folder = dataCar / shop_preview::kTuningModelFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  bool ok = true;
  // Here the write comes before ok in the expression, so a failed model does not stop the ones
  // after it. half is half the cube's edge.
  const auto write = [&](const std::string& name, uint32_t colour, float half) {
    _sSceneDatabase* db = makeColourBox(name.c_str(), colour, {-half, -half, -half}, {half, half, half}, "bgV");
    ok = writeBytes(folder / (name + ".zfo"), databaseFile(db, "zfo")) && ok;
    db->unlink();
  };
  write(shop_preview::kBackdropModel, 0xFF303848u, 1.0f);
  int32_t n = 0;
  for (const auto& category : shop_preview::kDataTuningModels) {
    for (const char* name : category) {
      // n counts on across categories, so size and red change from model to model: n = 2 gives
      // 0xFF588080 and a half edge of 0.8. The shift binds tighter than the OR, and red stays
      // within its byte up to n = 10 (0xF8).
      write(name, 0xFF000000u | (0x30u + 0x14u * static_cast<uint32_t>(n)) << 16 | 0x8080u, 0.6f + 0.1f * static_cast<float>(n));
      ++n;
    }
  }
  return ok;
}

}  // namespace

bool writeCarTree(const std::string& dataCar, const std::string& referenceCode, const std::string& secondCode,
                  const std::vector<std::string>& moreCodes) {
  namespace fs = std::filesystem;
  bool ok = writeCar((fs::path(dataCar) / referenceCode).string(), 1.0f);
  ok = ok && writeCar((fs::path(dataCar) / secondCode).string(), kSecondCarScale);
  for (const std::string& code : moreCodes) ok = ok && writeCar((fs::path(dataCar) / code).string(), 1.0f);
  // One entry per name in lightModelFiles(), in the same order; a file added there needs its
  // colour here, or the loop reads past the array. The cones differ in alpha, 0x60 for Dry and
  // 0x40 for Rain.
  const uint32_t colours[] = {0x60FFE080u, 0x40FFE080u, 0x6080A0FFu, 0x4080A0FFu, 0xFFFFFFF0u};
  for (size_t i = 0; i < lightModelFiles().size(); ++i) {
    const std::string& file = lightModelFiles()[i];
    const std::string name = fs::path(file).stem().string();
    _sSceneDatabase* db = makeLightModel(name.c_str(), colours[i]);
    const Bytes bytes = streamWith(db, nullptr, nullptr);
    db->unlink();
    ok = ok && writeBytes(fs::path(dataCar) / file, bytes);
  }
  // The call stands before ok so that the shop models are written even when a car or light file
  // failed.
  return writeShopModels(fs::path(dataCar)) && ok;
}

}  // namespace mkscenedb
