// mkscenedb: the quad scene database built through the schema classes and written through the
// serializer.
#include "tools/mkscenedb/SceneDatabaseMaker.h"

#include <cstdio>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "tools/ddswriter/DdsWriter.h"

namespace mkscenedb {

using namespace _sSerial;

namespace {

// The stream of the database in the extension's form; empty on failure.
Bytes streamOf(_sSceneDatabase* db, const char* extension) {
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  // Just the extension matters here: it selects the form, while the bytes go to the memory sink.
  // The stem stays "quad" for other databases too, whose own name is passed separately.
  const std::string name = std::string("quad.") + extension;
  if (!writer.serialize(db, name.c_str(), db->getName(), &sink)) return {};
  // Copies the bytes out before the sink is destroyed. The database's reference is left alone,
  // unlike in writeDatabase.
  return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
}

}  // namespace

_sSceneDatabase* makeDatabase(const char* name) {
  _sSceneDatabase* db = make<_sSceneDatabase>();
  db->setName(name);
  db->setFullName(name);
  db->setPlatform(1);
  db->setVersion(0x04112904);
  db->setConverterVersion("mkscenedb 1");
  return db;
}

_sTextureImage* addTextureImage(_sSceneDatabase* db, const char* fileName, const Bytes* dds) {
  _sTextureImage* image = make<_sTextureImage>();
  image->setName(fileName);
  image->setFileName(fileName);
  if (dds == nullptr) {
    // Only the size is known at this point. quadFile fills in the offset once it has measured the
    // stream.
    image->setSeparateImageSize(kSeparateBlockSize);
  } else {
    image->readFileFromMemory(const_cast<uint8_t*>(dds->data()), dds->size());
  }
  db->addTextureImage(image);
  // Drops the creation reference after the database has taken its own, so the returned pointer is
  // borrowed and must not be unlinked by the caller. Unlinking before the add would release the
  // image too early.
  image->unlink();
  return image;
}

_sTexture* addTexture(_sSceneDatabase* db, const char* name, _sTextureImage* image, uint32_t width, uint32_t height,
                      bool nearest) {
  _sTexture* texture = make<_sTexture>();
  texture->setName(name);
  // Takes the file name from the image, so the texture and its image cannot disagree about it.
  texture->fileName.set(image->getFileName());
  texture->setTextureImage(image);
  texture->wrapU = 2;
  texture->wrapV = 2;
  texture->minFilter = nearest ? 0 : 1;
  texture->magFilter = nearest ? 0 : 1;
  texture->mipFilter = 3;
  texture->width = width;
  texture->height = height;
  texture->format = _sScene::kTEXTUREFORMAT_RGBA8;
  db->addTexture(texture);
  texture->unlink();
  return texture;
}

bool writeDatabase(_sSceneDatabase* db, const std::string& path) {
  kormelin::Serializer writer;
  const bool written = writer.serialize(db, path.c_str(), db->getName(), nullptr);
  // The reference is released whether or not the write succeeded, so a caller must not touch the
  // database afterwards. It comes after serialize, which still needs the object and its name.
  db->unlink();
  return written;
}

bool parseArguments(const std::vector<std::string>& args, Options* options, std::string* error) {
  *options = Options();
  // Options and the output may come in any order. An option with a value checks that a next
  // argument exists before reading it, then steps i past it so that it isn't taken for the output.
  // On failure the options may be partly filled.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--renderer") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = "--renderer needs a database name";
        return false;
      }
      options->renderer = args[++i];
    } else if (a == "--separate") {
      options->separate = true;
    } else if (a == "--lit") {
      options->lit = true;
    } else if (a == "--credit") {
      options->credit = true;
    } else if (a == "--credit-chinese") {
      options->creditChinese = true;
    } else if (a == "--cube") {
      options->cube = true;
    } else if (a == "--trees") {
      options->trees = true;
    } else if (a == "--gallery") {
      options->gallery = true;
    } else if (a == "--course") {
      if (i + 1 >= args.size() || (args[i + 1] != "0" && args[i + 1] != "1")) {
        *error = "--course needs a slot, 0 or 1";
        return false;
      }
      // The check above admits just "0" and "1", so the first character is the whole value: '1' -
      // '0' gives 1.
      options->course = args[++i][0] - '0';
    } else if (a == "--navimap") {
      options->navimap = true;
    } else if (a == "--navi-icon") {
      options->naviIcon = true;
    } else if (a == "--select") {
      options->select = true;
    } else if (a == "--primitive") {
      if (i + 1 >= args.size() || (args[i + 1] != "teapot" && args[i + 1] != "torus")) {
        *error = "--primitive needs teapot or torus";
        return false;
      }
      options->primitive = args[++i];
    } else if (a == "--course-extra") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = "--course-extra needs a model name";
        return false;
      }
      options->courseExtra = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      *error = "unknown option " + a;
      return false;
    } else if (options->output.empty()) {
      // An empty argument also lands here and leaves the output empty, which the "no output" test
      // below then reports.
      options->output = a;
    } else {
      *error = "more than one output";
      return false;
    }
  }
  if (options->output.empty()) {
    *error = "no output";
    return false;
  }
  // The text after the last dot decides, case included: "a.b/quad.zfo" gives "zfo", whereas "quad"
  // gives an empty extension and "quad.ZFO" gives "ZFO", both refused.
  const size_t dot = options->output.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : options->output.substr(dot + 1);
  if (ext != "zfo" && ext != "zfs" && ext != "zfz") {
    *error = "the output must end in .zfo, .zfs or .zfz";
    return false;
  }
  // Each chosen database adds one, so "--lit --cube" sums to 2 and is refused, while a sum of 0
  // means the plain quad. An option for a further database has to join both this sum and the test
  // below it.
  if (static_cast<int>(options->lit) + static_cast<int>(options->credit) + static_cast<int>(options->creditChinese) +
          static_cast<int>(options->cube) + static_cast<int>(options->course >= 0) +
              static_cast<int>(!options->renderer.empty()) + static_cast<int>(options->trees) +
              static_cast<int>(options->gallery) + static_cast<int>(options->navimap) +
              static_cast<int>(options->naviIcon) + static_cast<int>(options->select) +
              static_cast<int>(!options->courseExtra.empty()) + static_cast<int>(!options->primitive.empty()) >
      1) {
    *error = "one database at a time";
    return false;
  }
  if (options->separate && (options->lit || options->credit || options->creditChinese || options->cube || options->course >= 0 ||
                             !options->renderer.empty() || options->trees || options->gallery ||
                             options->navimap || options->naviIcon || options->select ||
                             !options->courseExtra.empty() || !options->primitive.empty())) {
    *error = "only the quad has a separate image";
    return false;
  }
  // The recorded offset is the length of the plain stream, which is where the block gets appended.
  if (options->separate && ext == "zfz") {
    *error = "a separate image follows a plain stream only";
    return false;
  }
  return true;
}

std::string usage() {
  return "usage: mkscenedb [--separate | --lit | --credit | --credit-chinese | --cube | --course LOD | --trees | --gallery | --renderer NAME | --navimap | --navi-icon | --select | --course-extra NAME | --primitive NAME] OUTPUT.{zfo,zfs,zfz}\n";
}

Bytes quadDds() {
  return ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1), [](uint32_t, uint32_t, uint32_t, uint32_t) {
    return kQuadTexel;
  });
}

Bytes quadLitDds() {
  return ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1), [](uint32_t, uint32_t, uint32_t, uint32_t) {
    return kQuadLitTexel;
  });
}

// Builds from the bottom up, since each part points at earlier ones: texture, geometry, display
// list over the geometry, state over the texture, shape joining state and list, header, then
// skeleton. The caller receives the database's creation reference.
_sSceneDatabase* makeQuadLit() {
  _sSceneDatabase* db = makeDatabase("quad_lit");
  const Bytes dds = quadLitDds();
  _sTexture* texture = addTexture(db, "quad_lit", addTextureImage(db, "quad_lit.dds", &dds), 4, 4, false);

  db->createGeometry(1);
  _sGeometry* geometry = db->getGeometry(0);
  geometry->setName("quad_lit");
  auto* vertices = make<_sVertexArrayPNT>();
  // The count is set before the buffer is fetched, because the loop below writes four vertices
  // straight into it.
  vertices->setVertexNumber(4);
  auto* v = static_cast<_sVertexPNT*>(vertices->getBuffer());
  const float corner[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = {corner[i][0], corner[i][1], 0.0f};
    v[i].normal = {0.0f, 0.0f, 1.0f};
    // Shifts the corner from -0.5..0.5 to 0..1: (-0.5, -0.5) gets UV (0, 0) and (0.5, 0.5) gets
    // (1, 1).
    v[i].uv0 = {corner[i][0] + 0.5f, corner[i][1] + 0.5f};
  }
  // There is no unlink after this: the creation reference passes to the geometry.
  geometry->vertexArray = vertices;
  geometry->vertexDesc = 0x23;
  geometry->vertexNumber = 4;
  // Position 12, normal 12 and UV 8 bytes make 32, and four vertices make 128. These figures must
  // follow the vertex type if it changes.
  geometry->strideSize = 32;
  geometry->vertexSize = 128;

  db->createDisplayList(1);
  _sDisplayList* list = db->getDisplayList(0);
  list->setName("quad_lit");
  list->geometry = geometry;
  list->index.setArraySize(4);
  for (int i = 0; i < 4; ++i) list->index._pData[i] = static_cast<unsigned short>(i);
  list->createPrimitiveList(1);
  _sPrimitiveList* strip = list->primitiveList[0];
  strip->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
  // Four strip indices give two triangles, 0 1 2 and 1 2 3 (the second with its winding turned).
  // The end number 3 is the last vertex used, not one past it.
  strip->primitiveNumber = 2;
  strip->indexStart = 0;
  strip->indexNumber = 4;
  strip->startNumber = 0;
  strip->endNumber = 3;
  strip->vertexNumber = 4;

  db->createState(1);
  _sState* state = db->getState(0);
  state->setName("quad_lit");
  state->cullMode = 2;
  state->shaderDesc = 0x10102;
  state->ambient.ulColor = kQuadLitAmbient;
  state->diffuse.ulColor = kQuadLitDiffuse;
  state->specular.ulColor = 0xFF000000u;
  state->texture.setArraySize(1);
  state->texture.set(0, texture);

  db->createShapeHeader(1);
  _sShapeHeader* header = db->getShapeHeader(0);
  header->setName("quad_lit");
  header->createShape(1);
  _sShape* shape = header->shape[0];
  shape->setName("quad_lit");
  shape->state = state;
  shape->displayList = list;

  // Its skeleton: a root bone without a shape and one child bone showing the quad, so that the
  // game draws it through a scene tree.
  db->createSkeleton(1);
  _sSkeleton* skeleton = db->getSkeleton(0);
  skeleton->setName("quad_lit");
  skeleton->createBone(2);
  _sBone* root = skeleton->getBone(0);
  _sBone* bone = skeleton->getBone(1);
  root->setName("root");
  root->parentIndex = -1;
  root->blendIndex = -1;
  root->shapeHeaderIndex = -1;
  // The parent link is recorded in several forms that must agree: the child and parent pointers,
  // the parent's name, and parent index 0, which is the root's place in the skeleton.
  root->child = bone;
  bone->setName("quad_lit");
  bone->parentName.set("root");
  bone->parentIndex = 0;
  bone->blendIndex = -1;
  // Index 0 and the pointer on the next line name the same header, the one created above.
  bone->shapeHeaderIndex = 0;
  bone->shapeHeader = header;
  bone->parent = root;
  // Unit matrices on both bones leave the quad where its vertices put it, about the origin.
  for (_sBone* b : {root, bone}) {
    b->mtxLocal = _sMatrix34::unit;
    b->mtxDefault = _sMatrix34::unit;
  }
  return db;
}

bool writeQuadLit(const std::string& path) { return writeDatabase(makeQuadLit(), path); }

// Follows the same steps as makeQuadLit, but without normals, material colours or a skeleton.
_sSceneDatabase* makeQuad(bool separate) {
  _sSceneDatabase* db = makeDatabase("quad");
  const Bytes dds = quadDds();
  // A null DDS makes the image record a separate block instead of holding the pixels. The texture
  // itself is the same either way.
  _sTexture* texture = addTexture(db, "quad", addTextureImage(db, "quad.dds", separate ? nullptr : &dds), 4, 4, false);

  db->createGeometry(1);
  _sGeometry* geometry = db->getGeometry(0);
  geometry->setName("quad");
  auto* vertices = make<_sVertexArrayPT>();
  vertices->setVertexNumber(4);
  auto* v = static_cast<_sVertexPT*>(vertices->getBuffer());
  const float corner[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = {corner[i][0], corner[i][1], 0.0f};
    v[i].uv0 = {corner[i][0] + 0.5f, corner[i][1] + 0.5f};
  }
  geometry->vertexArray = vertices;  // the creation reference is the geometry's
  geometry->vertexDesc = 0x21;
  geometry->vertexNumber = 4;
  // Position 12 and UV 8 bytes make 20, and four vertices make 80.
  geometry->strideSize = 20;
  geometry->vertexSize = 80;

  db->createDisplayList(1);
  _sDisplayList* list = db->getDisplayList(0);
  list->setName("quad");
  list->geometry = geometry;
  list->index.setArraySize(4);
  for (int i = 0; i < 4; ++i) list->index._pData[i] = static_cast<unsigned short>(i);
  list->createPrimitiveList(1);
  _sPrimitiveList* strip = list->primitiveList[0];
  strip->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
  strip->primitiveNumber = 2;
  strip->indexStart = 0;
  strip->indexNumber = 4;
  strip->startNumber = 0;
  strip->endNumber = 3;
  strip->vertexNumber = 4;

  db->createState(1);
  _sState* state = db->getState(0);
  state->setName("quad");
  state->cullMode = 2;
  state->shaderDesc = 0x10002;
  state->texture.setArraySize(1);
  state->texture.set(0, texture);

  db->createShapeHeader(1);
  _sShapeHeader* header = db->getShapeHeader(0);
  header->setName("quad");
  header->createShape(1);
  _sShape* shape = header->shape[0];
  shape->setName("quad");
  shape->state = state;
  shape->displayList = list;
  return db;
}

Bytes quadFile(const char* extension, bool separate) {
  _sSceneDatabase* db = makeQuad(separate);
  // For a separate image this first pass serves to measure the stream, as the offset is still 0 in
  // it.
  Bytes file = streamOf(db, extension);
  if (separate && !file.empty()) {
    // The offset is a fixed-width member: recording it does not move the stream's end.
    db->getTextureImage(0)->setSeparateImageOffset(file.size());
    // The second pass writes the stream again, now with the offset in it. Its length must equal
    // the first one's, or the offset would miss the block.
    file = streamOf(db, extension);
    const Bytes dds = quadDds();
    file.insert(file.end(), dds.begin(), dds.end());
    // Fills the block with zeros to its recorded size: a 192-byte DDS file leaves 256 - 192 = 64.
    // The file has to fit the block, since the subtraction is unsigned and would wrap.
    file.resize(file.size() + (kSeparateBlockSize - dds.size()), 0);
  }
  db->unlink();
  return file;
}

Bytes databaseFile(_sSceneDatabase* db, const char* extension) { return db != nullptr ? streamOf(db, extension) : Bytes(); }

bool writeQuad(const std::string& path, bool separate) {
  if (!separate) {
    // writeDatabase also releases the reference that makeQuad returned.
    return writeDatabase(makeQuad(false), path);
  }
  // The block is appended to a plain stream by hand, so the bytes are built in memory first. An
  // empty result returns before the path is opened, leaving an existing file untouched.
  const Bytes file = quadFile("zfo", true);
  if (file.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose stands first so that it runs even after a short write. Its result counts too, because
  // buffered bytes may fail to reach the disk only at that point.
  return std::fclose(f) == 0 && written;
}

}  // namespace mkscenedb
