// The data tree's cars and the car builder's fixtures: car part models made of boxes, each box
// one shape with its own material, with locator bones, written as "<part>.zfo" into a car's
// folder below data/CAR beside the car's texture database "texture.zfo" and the lamp anchors'
// settings files "<part>.ini"; and the light models every car shares (LIGHT/LightCone*.zfo,
// NUMBER_PLATE/LicensePlateLight.zfo).
//
// Every box has position, normal, colour and UV vertices (layout 0x2B, 36 bytes apart) drawn
// as twelve triangles. A shape's material draws with its shader and, when the box names one, a
// base texture (slot 1) of its own; the opaque car materials also take a specular texture
// (slot 5), which the body imports from the car's texture database "<car code>_texture"
// (symbol "car_specular"), so that loading it needs the storage's dependency completion. Imports
// resolve against every loaded database of the bank by database name: a name of each car's own
// keeps a car's body on its own texture database, whose storage it shares, when several cars
// are loaded at once (and one of them is freed while another still draws).
//
// The reference car (kReferenceCar, the first car of the first maker) and the second car
// (kSecondCar) come from the same models, the second one kSecondCarScale times as large.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/zirn_vector3d.h"

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

struct CarBox {
  std::string shape;      // the shape's name
  std::string material;   // its material's name (boxes of one name share the material)
  std::string shader;     // the material's shader name
  unsigned char fill;     // 0 opaque, 2 transparent
  _sSerial::_sVector3d lo, hi;
  uint32_t colour;        // vertex colour, 0xAARRGGBB
  std::string texture;    // base texture name, "" for none
  uint32_t textureSize;   // its square size in texels
};
struct CarHeader {
  std::string name;
  std::vector<CarBox> boxes;
};
// A locator bone: its name, its user parameters (parent id, child id, unused, user parameter,
// as many as given) and its place relative to the part.
struct CarLocator {
  std::string name;
  std::vector<int32_t> params;
  _sSerial::_sVector3d at;
};
struct CarPart {
  uint16_t id;
  uint32_t attribute;      // the parts table's attribute word
  std::string name;        // model name; wheel models get "_FL"/"_FR" files
  std::vector<CarHeader> headers;
  std::vector<CarLocator> locators;
  bool importsSpecular;    // slot 5 from the texture database
};

constexpr uint16_t kReferenceCar = 0x0000;
constexpr uint16_t kSecondCar = 0x0100;
constexpr float kSecondCarScale = 1.15f;
constexpr uint32_t kSpecularSize = 4;
// The car builder's locator flag on a part's attribute word, and the right-model flag of a tyre.
constexpr uint32_t kCarPartLocators = 0x20000000u;
constexpr uint32_t kCarTyreRightModel = 0x100u;

// The reference car's parts (the wheel listed once, its "_FL" and "_FR" models alike).
const std::vector<CarPart>& carParts();
// The settings file of a part's lamp anchors, "" when it has none.
std::string carPartSettings(const std::string& partName);

// The part's database at scale, named after the model, with one reference for the caller.
// With importsSpecular its slot-5 texture is the one of specular (a texture of the car's
// texture database), which the caller imports when writing; null specular: its own.
_sSerial::_sSceneDatabase* makeCarPart(const CarPart& part, float scale, void* specular = nullptr);
// The name of the texture database of the car with that code (its folder's name).
std::string carTexturesName(const std::string& carCode);
// The car's texture database (named by carTexturesName), exporting its specular texture as
// "car_specular".
_sSerial::_sSceneDatabase* makeCarTextures(const std::string& carCode);
// A light model: a cone-like box of the material "name" (shader "lamp" or, for the cones,
// "lightCone") named after the file.
_sSerial::_sSceneDatabase* makeLightModel(const char* name, uint32_t colour);
// The light models' files below data/CAR, as written by writeCarTree.
const std::vector<std::string>& lightModelFiles();

// Writes one car's folder (the texture database, every part model, the settings files) at scale.
bool writeCar(const std::string& carFolder, float scale);
// Writes the cars' folders (the directory names are the car codes given) and the shared
// light models below dataCar ("data/CAR").
bool writeCarTree(const std::string& dataCar, const std::string& referenceCode, const std::string& secondCode);
// The same with more cars after the second, each at the reference car's scale.
bool writeCarTree(const std::string& dataCar, const std::string& referenceCode, const std::string& secondCode,
                  const std::vector<std::string>& moreCodes);

}  // namespace mkscenedb
