// The engine's glyph page form: writing the pages as a scene database, reading its figures.
#include "engine/font/zirn_font_pages.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_dds.h"
#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/ObjectField.h"
#include "kormelin/Serializer.h"

namespace zirn::fontpages {

namespace {

using _sSerial::_sSceneDatabase;
using _sSerial::_sTexture;
using _sSerial::_sTextureImage;

constexpr uint32_t kMaxSide = dastel::GlyphPageImage::kMaxPageSide;

template <class X>
X* make() {
  kormelin::Object* made = X::getClassObject()->_create();
  X* object = X::dynamicCast(made);
  if (object == nullptr && made != nullptr) made->unlink();
  return object;
}

void putWord(std::vector<uint8_t>& out, uint32_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A DDS file of one level of A8L8 texels: luminance 255, alpha the coverage.
std::vector<uint8_t> pageDds(const dastel::GlyphPageImage::Page& page) {
  const uint64_t texels = static_cast<uint64_t>(page.width) * page.height;
  std::vector<uint8_t> file(dds::kHeaderSize + texels * 2, 0);
  std::memcpy(file.data(), "DDS ", 4);
  putWord(file, 4, 124);
  putWord(file, dds::kOffsetFlags, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
  putWord(file, dds::kOffsetHeight, page.height);
  putWord(file, dds::kOffsetWidth, page.width);
  putWord(file, 20, page.width * 2);  // pitch
  putWord(file, 76, 32);              // pixel format size
  putWord(file, dds::kOffsetPixelFlags, 0x20000 | 0x1);  // luminance with alpha
  putWord(file, dds::kOffsetRGBBitCount, 16);
  putWord(file, dds::kOffsetRedMask, 0xFF);
  putWord(file, dds::kOffsetAlphaMask, 0xFF00);
  putWord(file, 108, 0x1000);  // caps: texture
  uint8_t* texel = file.data() + dds::kHeaderSize;
  for (uint64_t i = 0; i < texels; ++i) {
    texel[2 * i] = 255;
    texel[2 * i + 1] = page.pixels[i];
  }
  return file;
}

// A name for the page's image that differs whenever the pixels do (images are shared between
// databases of a bank by file name, and equal pages may share).
std::string pageFileName(const dastel::GlyphPageImage::Page& page, uint32_t index) {
  uint64_t h = 1469598103934665603ull;
  const uint64_t texels = static_cast<uint64_t>(page.width) * page.height;
  for (uint64_t i = 0; i < texels; ++i) h = (h ^ page.pixels[i]) * 1099511628211ull;
  char text[64];
  std::snprintf(text, sizeof text, "glyphpage%u_%ux%u_%016llx.dds", index, page.width, page.height,
                static_cast<unsigned long long>(h));
  return text;
}

// Drops every object and array reference of the objects a read made, so that a stream whose
// objects refer to one another in a circle is freed as well.
void cutReferences(kormelin::ObjectDatabase* db) {
  if (db == nullptr) return;
  for (int i = 0; i < db->getNumObjects(); ++i) {
    kormelin::Object* o = db->getObject(i);
    if (o == nullptr) continue;
    for (const kormelin::ClassObject* c = o->_pRTTI; c != nullptr; c = c->_pSuperClass) {
      for (const kormelin::FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
        if (auto* of = kormelin::ObjectFieldAbstract::dynamicCast(f)) of->set(o, nullptr);
        if (auto* af = kormelin::ObjectArrayFieldAbstract::dynamicCast(f)) af->setArraySize(o, 0);
      }
    }
  }
}

// The texture's image as a page: one level of a drawable layout of the texture's size.
bool pageOk(const _sTexture* t) {
  if (t == nullptr || t->width == 0 || t->height == 0) return false;
  const _sTextureImage* image = t->textureImage;
  if (image == nullptr || image->isSeparateImage()) return false;
  const void* bytes = image->getTexFile();
  const unsigned long size = image->getFileSize();
  if (bytes == nullptr || size < dds::kHeaderSize) return false;
  dds::Layout layout;
  if (!dds::parse(bytes, size, dds::Mode::kEmbedded, dds::Options(), &layout) || !layout.accepted) return false;
  if (layout.cubemap || layout.kind != dds::Kind::kUncompressed || layout.levelCount != 1) return false;
  if (layout.width != t->width || layout.height != t->height) return false;
  const bool a8l8 = layout.internalFormat == dds::glenum::kLUMINANCE8_ALPHA8;
  const bool a8r8g8b8 = layout.internalFormat == dds::glenum::kRGBA && layout.format == dds::glenum::kBGRA &&
                        layout.type == dds::glenum::kUNSIGNED_INT_8_8_8_8_REV && layout.texelBytes == 4;
  return a8l8 || a8r8g8b8;
}

}  // namespace

bool encode(const dastel::GlyphPageImage::Page* pages, uint32_t count, const char* name, std::vector<uint8_t>* out) {
  if (out == nullptr || (count > 0 && pages == nullptr) || count > 0xFFFF) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const auto& p = pages[i];
    if (p.pixels == nullptr || p.width == 0 || p.height == 0 || p.width > kMaxSide || p.height > kMaxSide) return false;
    if (p.width != pages[0].width || p.height != pages[0].height) return false;
  }
  if (kormelin::Object::getObjectSystem() == nullptr) return false;
  _sSceneDatabase* db = make<_sSceneDatabase>();
  if (db == nullptr) return false;
  const char* dbName = name != nullptr ? name : "";
  db->setName(dbName);
  db->setFullName(dbName);
  db->setPlatform(_sSceneDatabase::kPlatform);
  db->setVersion(_sSceneDatabase::kNewestVersion);
  db->setConverterVersion("glyph pages 1");

  bool ok = true;
  for (uint32_t i = 0; ok && i < count; ++i) {
    const std::string fileName = pageFileName(pages[i], i);
    const std::vector<uint8_t> dds = pageDds(pages[i]);
    _sTextureImage* image = make<_sTextureImage>();
    _sTexture* texture = make<_sTexture>();
    ok = image != nullptr && texture != nullptr && image->readFileFromMemory(const_cast<uint8_t*>(dds.data()), dds.size());
    if (ok) {
      image->setName(fileName.c_str());
      image->setFileName(fileName.c_str());
      db->addTextureImage(image);
      char textureName[32];
      std::snprintf(textureName, sizeof textureName, "page%u", i);
      texture->setName(textureName);
      texture->fileName.set(fileName.c_str());
      texture->setTextureImage(image);
      texture->wrapU = 2;  // clamped: a rectangle at the page's edge never wraps round
      texture->wrapV = 2;
      texture->minFilter = 1;
      texture->magFilter = 1;
      texture->mipFilter = 3;  // linear, no mipmaps
      texture->width = static_cast<unsigned short>(pages[i].width);
      texture->height = static_cast<unsigned short>(pages[i].height);
      texture->format = _sScene::kTEXTUREFORMAT_IA8;
      db->addTexture(texture);
      ok = db->getTextureNumber() == static_cast<int16_t>(i + 1) && db->texture.getSize() == static_cast<int32_t>(i + 1);
    }
    if (image != nullptr) image->unlink();
    if (texture != nullptr) texture->unlink();
  }

  std::vector<uint8_t> bytes;
  if (ok) {
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::Serializer writer;
    ok = writer.serialize(db, "glyphpages.zfo", dbName[0] != '\0' ? dbName : "glyphpages", &sink);
    if (ok) bytes.assign(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
  }
  db->unlink();
  if (!ok || bytes.empty() || bytes.size() > UINT32_MAX) return false;
  *out = std::move(bytes);
  return true;
}

namespace {

// Reads the image once and hands its checked pages to look (count, width, height and the
// textures); false for a damaged image or one that look refuses.
template <class Look>
bool readPages(const void* image, uint32_t size, Look look) {
  if (image == nullptr || size == 0 || kormelin::Object::getObjectSystem() == nullptr) return false;
  bool ok = false;
  kormelin::Serializer reader;
  // The same reading the scene database's memory loader does: a plain stream only.
  kormelin::Object* root =
      reader.deserializeFromMemory(static_cast<const unsigned char*>(image), size, kormelin::Serializer::kBUFFER_TYPE_AUTO);
  const _sSceneDatabase* db = root != nullptr ? _sSceneDatabase::dynamicCast(root) : nullptr;
  if (db != nullptr && db->texture.getSize() <= 0xFFFF) {
    ok = true;
    const uint32_t n = static_cast<uint32_t>(db->texture.getSize());
    uint32_t w = 0, h = 0;
    for (uint32_t i = 0; ok && i < n; ++i) {
      const _sTexture* t = db->texture[static_cast<int32_t>(i)];
      ok = pageOk(t);
      if (!ok) break;
      if (i == 0) {
        w = t->width;
        h = t->height;
      }
      ok = t->width == w && t->height == h;
    }
    ok = ok && look(n, w, h, *db);
  }
  cutReferences(reader.getDatabase());
  if (root != nullptr) root->unlink();
  return ok;
}

}  // namespace

bool measure(const void* image, uint32_t size, uint32_t* count, uint32_t* width, uint32_t* height) {
  if (count == nullptr || width == nullptr || height == nullptr) return false;
  uint32_t n = 0, w = 0, h = 0;
  if (!readPages(image, size, [&](uint32_t cn, uint32_t cw, uint32_t ch, const _sSceneDatabase&) {
        n = cn;
        w = cw;
        h = ch;
        return true;
      })) {
    return false;
  }
  *count = n;
  *width = w;
  *height = h;
  return true;
}

bool readCoverage(const void* image, uint32_t size, uint32_t index, std::vector<uint8_t>* coverage, uint32_t* width,
                  uint32_t* height) {
  if (coverage == nullptr || width == nullptr || height == nullptr) return false;
  return readPages(image, size, [&](uint32_t n, uint32_t w, uint32_t h, const _sSceneDatabase& db) {
    if (index >= n) return false;
    const _sTextureImage* im = db.texture[static_cast<int32_t>(index)]->textureImage;
    dds::Layout layout;
    if (!dds::parse(im->getTexFile(), im->getFileSize(), dds::Mode::kEmbedded, dds::Options(), &layout)) return false;
    const auto* texels = static_cast<const uint8_t*>(im->getTexFile()) + layout.level(0, 0).offset;
    // The alpha byte: second of A8L8, fourth of B, G, R, A.
    const uint32_t step = layout.texelBytes, alpha = layout.texelBytes - 1;
    coverage->resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < coverage->size(); ++i) (*coverage)[i] = texels[i * step + alpha];
    *width = w;
    *height = h;
    return true;
  });
}

const dastel::GlyphPageImage::Format kFormat = {&encode, &measure};

void install(bool on) { dastel::GlyphPageImage::setFormat(on ? &kFormat : nullptr); }

namespace {

// Before main: every program that links the engine writes and reads the engine's pages.
struct Installer {
  Installer() { install(true); }
};
const Installer g_installer;

}  // namespace

}  // namespace zirn::fontpages
