// mkscenedb's work: the test scene database "quad" of the data tree, one textured square in a
// scene database stream, as the loaders, the tests and the fuzz seeds use it.
//
//   mkscenedb [--separate | --lit | --credit | --credit-chinese | --cube | --course LOD |
//              --trees | --gallery | --renderer NAME] OUTPUT
//     OUTPUT        the file to write: NAME.zfo (or .zfs) plain, NAME.zfz compressed
//     --separate    the texture's pixels as a separate image after the stream (plain only)
//     --lit         the lit quad "quad_lit" instead
//     --credit, --credit-chinese  the credit display's texture sheet of either edition
//                   instead (tools/mkscenedb/CreditSheet.h)
//     --cube        the visibility build's unit cube instead (tools/mkscenedb/CubeDatabase.h)
//     --course LOD  the course scenery piece of slot LOD (0 or 1) instead
//                   (tools/mkscenedb/CourseDatabase.h)
//     --trees, --gallery  the course's tree or gallery database instead
//                   (tools/mkscenedb/SceneryDatabases.h)
//     --renderer NAME  the renderer's texture database NAME instead
//                   (tools/mkscenedb/RendererDatabases.h)
//     --navimap, --navi-icon, --select  the mini-map's top view, its icon sheet or the
//                   course-select model instead (tools/mkscenedb/CourseModelDatabases.h)
//     --primitive NAME  the primitive test model "teapot" or "torus" instead
//                   (tools/mkscenedb/PrimitiveDatabases.h)
//   mkscenedb --effects DATA_DIR  the race effects' databases below DATA_DIR
//                   (tools/mkscenedb/EffectDatabases.h)
//   Exit status: 0 written, 1 bad arguments, 3 the file cannot be written.
//
// The database: name "quad", platform 1, version 0x04112904; one texture image "quad.dds"
// (a 4 x 4 BGRA8 DDS file of one colour, kQuadTexel); texture "quad" of that image, clamped,
// linear, without mipmaps; a position-and-UV geometry of 4 vertices spanning -0.5 to 0.5 in x
// and y; a display list with the strip 0 1 2 3; a state drawing both faces with shader
// description 0x10002 and the texture; one shape; one shape header "quad".
//
// The lit quad "quad_lit" is the same square with normals: position, normal (+z) and UV
// vertices (layout 0x23, 32 bytes apart), texture "quad_lit" of image "quad_lit.dds" (one
// colour, kQuadLitTexel), and an opaque state lit by the lights (shader description 0x10102)
// with the material colours kQuadLitAmbient and kQuadLitDiffuse and no specular colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
class _sTextureImage;
}

namespace mkscenedb {

using Bytes = std::vector<uint8_t>;

// The one colour of the quad's texture, as 0xAARRGGBB (stored B, G, R, A).
constexpr uint32_t kQuadTexel = 0xFF3399CCu;
constexpr uint32_t kQuadLitTexel = 0xFFE0A040u;
constexpr uint32_t kQuadLitAmbient = 0xFF333333u;
constexpr uint32_t kQuadLitDiffuse = 0xFFCCCCCCu;
// The separate image's block: the DDS file (128-byte header, 64 bytes of texels) and fill.
constexpr uint32_t kSeparateBlockSize = 256;

struct Options {
  std::string output;
  bool separate = false;
  bool lit = false;
  bool credit = false;
  bool creditChinese = false;
  bool cube = false;
  int course = -1;  // the slot of the course piece, -1 for none
  bool trees = false;
  bool gallery = false;
  std::string renderer;
  // The course model's extra files (tools/mkscenedb/CourseModelDatabases.h).
  bool navimap = false;
  bool naviIcon = false;
  bool select = false;
  std::string courseExtra;  // a name of courseExtras()
  std::string primitive;    // "teapot" or "torus" (tools/mkscenedb/PrimitiveDatabases.h)
};

// The arguments after the program name; false with a message for bad ones.
bool parseArguments(const std::vector<std::string>& args, Options* options, std::string* error);
std::string usage();

// The quad database, with one reference for the caller; its image holds the DDS file, or
// records the separate block (size kSeparateBlockSize, offset still 0).
_sSerial::_sSceneDatabase* makeQuad(bool separate);
// The lit quad, with one reference for the caller. Its skeleton "quad_lit" has a root bone
// "root" without a shape and a child bone "quad_lit" (parent 0, no blend index) showing the quad.
_sSerial::_sSceneDatabase* makeQuadLit();
// The DDS file of the quad's texture, and of the lit quad's.
Bytes quadDds();
Bytes quadLitDds();
// The whole file as a plain stream (extension "zfo" or "zfs"), as a memory image is: the
// stream and, for a separate image, its block (the offset recorded is the stream's length).
// Empty on failure.
Bytes quadFile(const char* extension, bool separate);
// The stream of any database in the form of the extension ("zfo" plain, "zfz" compressed), as a
// memory image is; the caller keeps its reference. Empty on failure.
Bytes databaseFile(_sSerial::_sSceneDatabase* db, const char* extension);
// Writes the quad to the path, in the form its extension chooses (a separate image: plain,
// with its block); false when it cannot.
bool writeQuad(const std::string& path, bool separate);
// Writes the lit quad, in the form the extension chooses.
bool writeQuadLit(const std::string& path);

// A new object of the class through its class object, with its creation reference.
template <class X>
X* make() {
  return static_cast<X*>(X::getClassObject()->_create());
}

// The pieces every database of the tool shares. An empty database of the name (full name the
// same, platform 1, version 0x04112904), with one reference for the caller.
_sSerial::_sSceneDatabase* makeDatabase(const char* name);
// Adds the texture image of the file name holding the DDS file, or (null dds) recording a
// separate block of kSeparateBlockSize; the database holds it.
_sSerial::_sTextureImage* addTextureImage(_sSerial::_sSceneDatabase* db, const char* fileName, const Bytes* dds);
// Adds the clamped, unmipped RGBA8 texture of the image, of the given size, sampled linearly
// or (nearest) by the nearest texel; the database holds it.
_sSerial::_sTexture* addTexture(_sSerial::_sSceneDatabase* db, const char* name, _sSerial::_sTextureImage* image,
                                uint32_t width, uint32_t height, bool nearest);
// Writes the database through the file handler of the path's extension (a .zfz compressed)
// and lets the caller's reference go; false when it cannot be written.
bool writeDatabase(_sSerial::_sSceneDatabase* db, const std::string& path);

}  // namespace mkscenedb
