/*
 * Describes the small models that accompany the cars as CarPart values, turns them into databases
 * with makeCarPart, the same path the cars take, and writes them below the car folder.
 * writeCarExtras drives this, and its single ok flag skips further writes after the first failure.
 * makeCarColour also sets state colours on what makeCarPart built, using material names that must
 * match the cars' paint materials. parseCarColours stands apart from the writing and turns a text
 * list into the colours writeCarExtras accepts. The cube is the exception to the path: it comes
 * from makeCube and is renamed before it is written.
 */
#include "tools/mkscenedb/CarExtrasDatabase.h"

#include <cstdlib>
#include <filesystem>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/CubeDatabase.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace mkscenedb {

namespace {

using _sSerial::_sSceneDatabase;

// One box of the material, with its own base texture (texture 0) when one is named.
CarPart onePiece(const std::string& name, const std::string& material, const std::string& shader, unsigned char fill,
                 _sSerial::_sVector3d lo, _sSerial::_sVector3d hi, uint32_t colour, const std::string& texture) {
  // name serves as the model and header name and, with _Shape added, as the shape's. A named
  // texture is 8 texels square.
  CarPart p{0x4101, 0, name, {}, {}, false};
  p.headers.push_back({name, {{name + "_Shape", material, shader, fill, lo, hi, colour, texture, texture.empty() ? 0u : 8u}}});
  return p;
}

bool write(_sSceneDatabase* db, const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  return writeDatabase(db, path.string());
}

// A car-sized model whose lamp materials carry the dynamic material endings the car model
// drives ("_on", "_brake", "_on_Rr").
CarPart lampModel(const std::string& name) {
  // The lamp shader lacks the "car" prefix, so makeCarPart gives these materials no gloss map.
  CarPart p{0x4101, 0, name, {}, {}, false};
  p.headers.push_back({name,
                       {{"body_Shape", name + "_body", "lamp", 0, {-0.85f, 0.25f, -2.1f}, {0.85f, 1.05f, 2.1f}, 0xFF606060u,
                         name + "_tex", 8},
                        {"head_Shape", name + "_head_on", "lamp", 0, {-0.8f, 0.6f, 2.1f}, {0.8f, 0.7f, 2.12f}, 0xFFFFFFF0u, "", 0},
                        {"tail_Shape", name + "_tail_brake", "lamp", 0, {-0.8f, 0.7f, -2.12f}, {-0.5f, 0.85f, -2.1f},
                         0xFFFF2020u, "", 0},
                        {"rear_Shape", name + "_rear_on_Rr", "lamp", 0, {0.5f, 0.7f, -2.12f}, {0.8f, 0.85f, -2.1f},
                         0xFFFF2020u, "", 0}}});
  return p;
}

}  // namespace

// These are the paint materials of the body and the lamp pod in carParts(). makeCarColour cuts the
// names at their last underscore, so a new one needs that form.
const std::vector<std::string>& carPaintMaterials() {
  static const std::vector<std::string> names = {"body_paint", "pod_paint"};
  return names;
}

_sSceneDatabase* makeCarColour(const CarColour& colour) {
  CarPart p{0x4101, 0, "colour", {}, {}, false};
  // The paint program reads the colour from "zuvoSA_color" (the car writer sets it from the
  // box colour) times a colour map: without the map the material draws as the error.
  for (const std::string& material : carPaintMaterials()) {
    // body_paint is cut to body and becomes body_base, the texture name the body's own box uses.
    const std::string base = material.substr(0, material.rfind('_')) + "_base";
    p.headers.push_back({material, {{material + "_Shape", material, "carDSC1GF", 0, {0, 0, 0}, {0.1f, 0.1f, 0.1f},
                                     0xFF000000u | colour.argb, base, 8}}});
  }
  _sSceneDatabase* db = makeCarPart(p, 1.0f);
  for (int32_t i = 0; i < db->state._size; ++i) {
    // A colour from parseCarColours has six digits and so a zero alpha; the OR makes it opaque,
    // 0x102030 becoming 0xFF102030.
    db->state[i]->diffuse = {0xFF000000u | colour.argb};
    db->state[i]->ambient = {0xFF000000u | colour.argb};
  }
  return db;
}

bool writeCarExtras(const std::string& dataCar, const std::vector<CarColour>& colours,
                    const std::vector<std::string>& stickers) {
  namespace fs = std::filesystem;
  const fs::path root(dataCar);
  bool ok = write(makeCarPart(onePiece("CarShadow", "car_shadow", "glass", 2, {-1.0f, 0.0f, -2.3f}, {1.0f, 0.01f, 2.3f},
                                       0x80000000u, "car_shadow"),
                              1.0f),
                  root / "CarShadow.zfo");
  ok = ok && write(makeCarPart(lampModel("MirroredCar"), 1.0f), root / "MirroredCar.zfo");
  ok = ok && write(makeCarPart(lampModel("SpecularCar"), 1.0f), root / "SpecularCar.zfo");
  for (const char* map : {"LightMapBlue", "LightMapYellow"}) {
    ok = ok && write(makeCarPart(onePiece(map, map, "lamp", 0, {-1, 0, 0}, {1, 0.01f, 6}, 0xFFFFFFFFu, map), 1.0f),
                     root / "LIGHT" / (std::string(map) + ".zfo"));
  }
  for (const CarColour& colour : colours) ok = ok && write(makeCarColour(colour), root / "COLOR" / (colour.name + ".zfo"));
  for (const std::string& sticker : stickers) {
    for (const char* shade : {"_W__tz", "_B__tz"}) {
      const std::string name = "cmn_eventST_" + sticker + shade;
      // shade[1] is the letter after the underscore, W for the light ink and B for the dark one.
      const uint32_t ink = shade[1] == 'W' ? 0xFFF0F0F0u : 0xFF101010u;
      ok = ok && write(makeCarPart(onePiece(name, name, "lamp", 0, {0, 0, 0}, {0.2f, 0.2f, 0.01f}, ink, name), 1.0f),
                       root / "EVENT_STICKER" / (name + ".zfo"));
    }
  }
  _sSceneDatabase* cube = makeCube();
  cube->setName("BoringCube");
  cube->setFullName("BoringCube");
  ok = ok && write(cube, root / "BoringCube.zfo");
  return ok;
}

// Reads pieces of the form name=RRGGBB, separated by commas. On false, out may still hold the
// pieces read before the bad one.
bool parseCarColours(const std::string& text, std::vector<CarColour>* out) {
  out->clear();
  size_t start = 0;
  // The <= lets the text after a final comma be read as an empty piece, which is then refused; an
  // empty text is refused the same way.
  while (start <= text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    const std::string piece = text.substr(start, end - start);
    const size_t eq = piece.rfind('=');
    // The last '=' splits the piece, so a name may contain one itself. The name must not be empty
    // and the colour must have six characters.
    if (eq == std::string::npos || eq == 0 || piece.size() - eq - 1 != 6) return false;
    char* stop = nullptr;
    const unsigned long rgb = std::strtoul(piece.c_str() + eq + 1, &stop, 16);
    if (stop == nullptr || *stop != '\0') return false;
    out->push_back({piece.substr(0, eq), static_cast<uint32_t>(rgb)});
    start = end + 1;
  }
  return !out->empty();
}

}  // namespace mkscenedb
