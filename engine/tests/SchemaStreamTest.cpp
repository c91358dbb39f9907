// Scene-schema objects through object streams: a texture, its image with an embedded DDS file,
// primitive lists and parameters of every variant type written as .zfo and .zfz and read back
// member by member; a stream without a field keeps that field's default; hand-built streams
// show the image's required file travelling unframed, and a required field the program lacks
// refusing the stream. The fuzz target engine_schema's seed corpus is written from here.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/tests/SchemaSupport.h"
#include "tools/ddswriter/DdsWriter.h"

namespace {

using namespace schema_test;
using _sSerial::_sPrimitiveList;
using _sSerial::_sTexture;
using _sSerial::_sTextureImage;
using _sSerial::_sVariant;

// Builds schema objects with known values, sends them through the serializer to files or memory,
// and compares what comes back. makeScene puts the objects of makeImage, makeTexture and makeList
// in one holder, texture first, image second, lists after, and expectSameScene relies on that
// order when it hands them to the other compare functions. One test changes field names inside a
// written stream, one builds streams byte by byte, and the last writes or checks the seeds of
// schemaSeeds. References are counted by hand: make and the read functions give the caller one,
// which unlink or hold gives up.
class SchemaStream : public SchemaFramework {};

// Gives a DDS file of 4 x 4 texels with three levels in which a texel's colour tells its place:
// level 1, x 1, y 0 gives 0x80010100. Shifted or swapped bytes therefore show when the image is
// compared after a round trip.
Bytes quadDds() {
  return ddswriter::bgra8File(ddswriter::bgra8(4, 4, 3), [](uint32_t, uint32_t level, uint32_t x, uint32_t y) {
    return 0x80000000u | level << 16 | x << 8 | y;
  });
}

// The caller gets the image's reference and has to pass it on through hold or give it up with
// unlink. The read is checked with EXPECT_TRUE because the fatal ASSERT macros return without a
// value and so do not compile in a function with a result.
_sTextureImage* makeImage() {
  auto* image = make<_sTextureImage>();
  image->setName("image");
  image->setFullName("scene/image");
  const Bytes dds = quadDds();
  EXPECT_TRUE(image->readFileFromMemory(const_cast<unsigned char*>(dds.data()), dds.size()));
  image->maxMipmapLevel = 3;
  image->setFileName("quad.dds");
  image->flag = 0x12345678;
  image->separateImageSize = 0;
  image->separateImageOffset = 0;
  return image;
}

// A texture with every member away from its default.
_sTexture* makeTexture(_sTextureImage* image) {
  // Does not take over the caller's reference to the image: makeScene still passes the image to
  // hold afterwards, and schemaSeeds makes two textures from one image before it unlinks it.
  // Neighbouring members of like kind get different values, such as wrapU 1 and wrapV 3 or the
  // filters 0, 2 and 3, so that swapped fields are noticed.
  auto* t = make<_sTexture>();
  t->setName("texture");
  t->setFullName("scene/texture");
  t->alphaRef = 128;
  t->height = 512;
  t->width = 1024;
  t->format = 10;
  t->alphaMode = 2;
  t->wrapU = 1;
  t->wrapV = 3;
  t->minFilter = 0;
  t->magFilter = 2;
  t->mipFilter = 3;
  t->useMipmap = 1;
  t->maxMipmapLevel = 4;
  t->anisoNumber = 8;
  t->preserveFormat = 1;
  t->lodBias = -1.25f;
  t->fileName.set("quad.dds");
  t->plugName.set("plug");
  t->normalMapCompressMode.set("xy");
  t->uvScale = {2.0f, 0.5f};
  t->uvOffset = {0.25f, -0.75f};
  t->uvSetIndex = 1;
  t->textureType = 14;
  t->textureID = 3;
  t->textureImage = image;
  t->mipmapFileName.setArraySize(2);
  t->mipmapFileName[0].set("m0.dds");
  t->mipmapFileName[1].set("m1.dds");
  t->userParameter.setArraySize(3);
  t->userParameter[0].setName("float");
  t->userParameter[0].setValue(_sVariant(0.5f));
  t->userParameter[1].setName("integer");
  t->userParameter[1].setValue(_sVariant(int32_t{-77}));
  t->userParameter[2].setName("colour");
  t->userParameter[2].setValue(_sVariant(_sSerial::_sVector4d{0.1f, 0.2f, 0.3f, 0.4f}));
  // Values other than 0, so that expectSameTexture, which wants 0 after the read, would notice an
  // ID that did travel.
  for (int i = 0; i < 3; ++i) t->userParameter[i].setUserID(100 + i);  // not streamed
  return t;
}

// Derives the other counts from type, start and count. A strip of 10 indices has 8 primitives; 6
// triangle indices from 10 give 2 primitives, a startNumber of 5 and an endNumber of 16. A strip
// needs a count of at least 2, or the unsigned subtraction wraps.
_sPrimitiveList* makeList(unsigned long type, unsigned long start, unsigned long count) {
  auto* list = make<_sPrimitiveList>();
  list->setName("list");
  list->primitiveType = type;
  list->primitiveNumber = type == _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP ? count - 2 : count / 3;
  list->indexStart = start;
  list->indexNumber = count;
  list->startNumber = start / 2;
  // The masks matter where unsigned long has 64 bits: they keep the sums within 32. With start
  // 0xFFFFFFF0 and count 0xFFFFFFFF the endNumber is 0xFFFFFFEF, and the vertexNumber below is 0.
  list->endNumber = (start + count) & 0xFFFFFFFFu;
  list->vertexNumber = (count + 1) & 0xFFFFFFFFu;
  return list;
}

// Image, texture, three primitive lists.
SchemaProbe::cHolder* makeScene() {
  auto* holder = make<SchemaProbe::cHolder>();
  _sTextureImage* image = makeImage();
  // The texture is made while makeScene still owns the image; the next hold gives that reference
  // up to the holder.
  hold(holder, makeTexture(image));
  hold(holder, image);
  hold(holder, makeList(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 0, 10));
  hold(holder, makeList(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLES, 10, 6));
  hold(holder, makeList(_sPrimitiveList::kPRIMITIVETYPE_QUADSTRIP, 0xFFFFFFF0, 0xFFFFFFFF));
  return holder;
}

void expectSameImage(const _sTextureImage* got, const _sTextureImage* want) {
  EXPECT_STREQ(got->getName(), want->getName());
  EXPECT_STREQ(got->getFullName(), want->getFullName());
  // Fatal, because the comparison below reads got's size from both blocks and would run past a
  // shorter one.
  ASSERT_EQ(got->getFileSize(), want->getFileSize());
  EXPECT_EQ(std::memcmp(got->getTexFile(), want->getTexFile(), got->getFileSize()), 0);
  EXPECT_STREQ(got->file.getFileName(), "");  // the blob's name is not streamed
  EXPECT_EQ(got->maxMipmapLevel, want->maxMipmapLevel);
  EXPECT_STREQ(got->getFileName(), want->getFileName());
  EXPECT_EQ(got->flag, want->flag);
  EXPECT_EQ(got->separateImageSize, want->separateImageSize);
  EXPECT_EQ(got->separateImageOffset, want->separateImageOffset);
}

void expectSameTexture(const _sTexture* got, const _sTexture* want) {
  EXPECT_STREQ(got->getName(), want->getName());
  EXPECT_STREQ(got->getFullName(), want->getFullName());
  // Both arrays must name the members in the same order, since a failure reports just the index:
  // byte member 10, for instance, is anisoNumber.
  const unsigned char gotBytes[] = {got->alphaRef,  got->format,    got->alphaMode,   got->wrapU,         got->wrapV,
                                    got->minFilter, got->magFilter, got->mipFilter,   got->useMipmap,     got->maxMipmapLevel,
                                    got->anisoNumber, got->preserveFormat, got->uvSetIndex, got->textureType, got->textureID};
  const unsigned char wantBytes[] = {want->alphaRef,  want->format,    want->alphaMode,   want->wrapU,         want->wrapV,
                                     want->minFilter, want->magFilter, want->mipFilter,   want->useMipmap,     want->maxMipmapLevel,
                                     want->anisoNumber, want->preserveFormat, want->uvSetIndex, want->textureType, want->textureID};
  for (size_t i = 0; i < sizeof gotBytes; ++i) EXPECT_EQ(gotBytes[i], wantBytes[i]) << "byte member " << i;
  EXPECT_EQ(got->height, want->height);
  EXPECT_EQ(got->width, want->width);
  EXPECT_EQ(got->lodBias, want->lodBias);
  EXPECT_STREQ(got->fileName.getText(), want->fileName.getText());
  EXPECT_STREQ(got->plugName.getText(), want->plugName.getText());
  EXPECT_STREQ(got->normalMapCompressMode.getText(), want->normalMapCompressMode.getText());
  EXPECT_EQ(std::memcmp(&got->uvScale, &want->uvScale, sizeof got->uvScale), 0);
  EXPECT_EQ(std::memcmp(&got->uvOffset, &want->uvOffset, sizeof got->uvOffset), 0);
  ASSERT_EQ(got->mipmapFileName._size, want->mipmapFileName._size);
  for (int i = 0; i < got->mipmapFileName._size; ++i) {
    EXPECT_STREQ(got->mipmapFileName[i].getText(), want->mipmapFileName[i].getText());
  }
  ASSERT_EQ(got->userParameter._size, want->userParameter._size);
  for (int i = 0; i < got->userParameter._size; ++i) {
    const _sSerial::_sParameter& g = got->userParameter[i];
    const _sSerial::_sParameter& w = want->userParameter[i];
    EXPECT_STREQ(g.getName(), w.getName());
    EXPECT_EQ(g.getValue().getVariantType(), w.getValue().getVariantType());
    // The three readings are compared whatever type the value holds, so the two sides must agree
    // even in the readings that do not fit it.
    EXPECT_EQ(g.getValue().getS32(), w.getValue().getS32());
    EXPECT_EQ(g.getValue().getF32(), w.getValue().getF32());
    EXPECT_EQ(std::memcmp(&g.getValue().getColor(), &w.getValue().getColor(), sizeof(_sSerial::_sVector4d)), 0);
    EXPECT_EQ(g.getUserID(), 0u);
  }
  // Run-time members start afresh.
  EXPECT_TRUE(got->parameterChanged);
  EXPECT_EQ(got->glTexture, 0u);
}

void expectSameList(const _sPrimitiveList* got, const _sPrimitiveList* want) {
  EXPECT_STREQ(got->getName(), want->getName());
  EXPECT_EQ(got->primitiveType, want->primitiveType);
  EXPECT_EQ(got->primitiveNumber, want->primitiveNumber);
  EXPECT_EQ(got->indexStart, want->indexStart);
  EXPECT_EQ(got->indexNumber, want->indexNumber);
  EXPECT_EQ(got->startNumber, want->startNumber);
  EXPECT_EQ(got->endNumber, want->endNumber);
  EXPECT_EQ(got->vertexNumber, want->vertexNumber);
}

// A fatal assertion in here ends this function and not the calling test, which goes on to unlink
// the root.
void expectSameScene(const kormelin::Object* root, const SchemaProbe::cHolder* want) {
  const auto* got = SchemaProbe::cHolder::dynamicCast(root);
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->items._size, want->items._size);
  const auto* texture = _sTexture::dynamicCast(got->items[0]);
  const auto* image = _sTextureImage::dynamicCast(got->items[1]);
  ASSERT_TRUE(texture != nullptr && image != nullptr);
  EXPECT_EQ(texture->textureImage, image);  // the reference resolves to the stream's image
  expectSameTexture(texture, _sTexture::dynamicCast(want->items[0]));
  expectSameImage(image, _sTextureImage::dynamicCast(want->items[1]));
  for (int i = 2; i < got->items._size; ++i) {
    const auto* list = _sPrimitiveList::dynamicCast(got->items[i]);
    ASSERT_NE(list, nullptr) << i;
    expectSameList(list, _sPrimitiveList::dynamicCast(want->items[i]));
  }
}

}  // namespace

TEST_F(SchemaStream, PlainAndCompressedFilesReadBackMemberByMember) {
  SchemaProbe::cHolder* scene = makeScene();
  // The extension picks the handler for writing and for reading, so the same scene is checked in
  // both forms.
  for (const char* name : {"scene.zfo", "scene.zfz"}) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(writeFile(scene, name).empty());
    kormelin::Object* back = readFile(name);
    ASSERT_NE(back, nullptr) << DiagnosisLog::all();
    expectSameScene(back, scene);
    back->unlink();
  }
  scene->unlink();
}

TEST_F(SchemaStream, AFieldTheStreamLacksKeepsItsDefault) {
  SchemaProbe::cHolder* scene = makeScene();
  // The writer's class table names the fields; renamed ones are fields the reader lacks.
  const Bytes bytes = writeMemory(scene);
  // The new name is as long as the old one, 11 characters, so lengths and positions in the stream
  // stay right and nothing but the name changes. The second patch keeps its 19 characters
  // likewise.
  Bytes renamed = kormelin_test::patched(bytes, "anisoNumber", "anisoNumbeX");
  renamed = kormelin_test::patched(renamed, "separateImageOffset", "separateImageOffseX");
  kormelin::Object* back = readMemory(renamed);
  ASSERT_NE(back, nullptr) << DiagnosisLog::all();
  const auto* holder = SchemaProbe::cHolder::dynamicCast(back);
  ASSERT_NE(holder, nullptr);
  const auto* texture = _sTexture::dynamicCast(holder->items[0]);
  const auto* image = _sTextureImage::dynamicCast(holder->items[1]);
  ASSERT_TRUE(texture != nullptr && image != nullptr);
  EXPECT_EQ(texture->anisoNumber, 1);         // the default, not the 8 written
  EXPECT_EQ(texture->preserveFormat, 1);      // the fields around it read as written
  EXPECT_EQ(texture->maxMipmapLevel, 4);
  EXPECT_EQ(image->separateImageOffset, 0u);
  EXPECT_EQ(image->flag, 0x12345678u);
  back->unlink();
  scene->unlink();
}

// The image's class table built from the format description: file (required, 24 bytes, no
// length word), maxMipmapLevel and separateImageSize; the resource's fields are absent.
TEST_F(SchemaStream, HandBuiltImageStreamsReadTheUnframedFileAndRefuseAnUnknownRequiredField) {
  for (const bool big : {false, true}) {
    for (const bool ghost : {false, true}) {
      SCOPED_TRACE(std::string(big ? "big-endian" : "little-endian") + (ghost ? ", unknown required field" : ""));
      kormelin_test::StreamBuilder b(big);
      b.u8(0).name("db").name(nullptr);
      // A class entry is a name, a byte, the number of the base class counted from 1 (0 for none),
      // then the fields, closed by a null name. The image is the third class and names 2,
      // _sResource, as its base. A field entry is a name, a required flag and a size.
      b.name("kormelin::Object").u8(1).s16(0).name(nullptr);
      b.name("_sSerial::_sResource").u8(1).s16(1).name(nullptr);
      b.name("_sSerial::_sTextureImage").u8(1).s16(2);
      b.name("file").u8(1).s16(24).name("maxMipmapLevel").u8(0).s16(1).name("separateImageSize").u8(0).s16(4);
      // Its 4 bytes are also added to the record below, so that table and record agree and the
      // unknown name is the one reason to refuse.
      if (ghost) b.name("ghost").u8(1).s16(4);
      b.name(nullptr);
      b.name(nullptr);
      b.name(nullptr).name(nullptr).s16(1);
      // The reader wants the 24 bytes the class table records left in the record at the file:
      // a file of 16 bytes, then 5 more.
      const unsigned char file[16] = {'D', 'D', 'S', ' ', 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
      // Class 3 of the table, then the record's length: 4 for the file's size word, 16 file bytes,
      // 1 for maxMipmapLevel and 4 for separateImageSize make 25, or 29 with the ghost. That
      // covers the 24 bytes wanted at the file; without separateImageSize 21 would be left.
      b.s16(3).u32(4 + 16 + 1 + 4 + (ghost ? 4 : 0));
      b.s32(16);
      for (const unsigned char c : file) b.u8(c);
      b.u8(7).u32(1000);
      if (ghost) b.u32(0);
      // The rounds share one log, and a message from an earlier round must not satisfy the check
      // for the ghost.
      DiagnosisLog::entries.clear();
      kormelin::Object* back = readMemory(b.finish());
      if (ghost) {
        EXPECT_EQ(back, nullptr);
        EXPECT_TRUE(DiagnosisLog::contains(
            zuvo::ERROR, "in class [_sSerial::_sTextureImage] : required field [ghost] missing.\n"))
            << DiagnosisLog::all();
        continue;
      }
      ASSERT_NE(back, nullptr) << DiagnosisLog::all();
      const auto* image = _sTextureImage::dynamicCast(back);
      ASSERT_NE(image, nullptr);
      ASSERT_EQ(image->getFileSize(), 16u);
      EXPECT_EQ(std::memcmp(image->getTexFile(), file, 16), 0);
      EXPECT_EQ(image->maxMipmapLevel, 7);
      EXPECT_EQ(image->separateImageSize, 1000u);
      EXPECT_STREQ(image->getName(), "");  // absent from the stream: the default
      EXPECT_EQ(image->flag, 0u);
      back->unlink();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The seed corpus of fuzz/engine_schema: streams whose roots are schema classes of the engine
// (the fuzz target has no test classes). With VANTOR_WRITE_SCHEMA_CORPUS=1 the test writes
// them; otherwise it checks that the committed seeds are these.

namespace {

std::vector<std::pair<std::string, Bytes>> schemaSeeds() {
  std::vector<std::pair<std::string, Bytes>> seeds;
  // Writes the root and then gives up its reference, so the caller must not use that root
  // afterwards.
  auto add = [&seeds](const char* name, kormelin::Object* root) {
    seeds.emplace_back(name, writeMemory(root));
    root->unlink();
  };
  add("image_embedded_dds.zfo", makeImage());
  {
    _sTextureImage* image = makeImage();
    add("texture_with_image.zfo", makeTexture(image));
    // A second texture is needed because add has released the first. The image lives on through
    // the reference held here, which is dropped last.
    _sTexture* texture = makeTexture(image);
    seeds.emplace_back("texture_with_image.zfz", writeMemory(texture, "zfz"));
    texture->unlink();
    image->unlink();
  }
  {
    auto* separate = make<_sTextureImage>();
    separate->setName("separate");
    separate->separateImageSize = 128 + 43704;
    separate->separateImageOffset = 4096;
    add("image_separate.zfo", separate);
  }
  add("primitive_list.zfo", makeList(_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP, 4, 12));
  {
    auto* plain = make<_sTexture>();
    plain->userParameter.setArraySize(3);
    plain->userParameter[0].setValue(_sVariant(1.0f));
    plain->userParameter[1].setValue(_sVariant(int32_t{-1}));
    plain->userParameter[2].setValue(_sVariant(_sSerial::_sVector4d{1, 0, 0, 1}));
    add("texture_parameters.zfo", plain);
  }
  return seeds;
}

}  // namespace

TEST_F(SchemaStream, CorpusSeeds) {
  const std::string dir = ENGINE_CORPUS_DIR "/engine_schema";
  const char* write = std::getenv("VANTOR_WRITE_SCHEMA_CORPUS");
  // Exactly "1" chooses writing; an unset variable or another value such as "0" or "yes" leads to
  // the check.
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  // The result is not looked at, since the folder may be there already. mkdir makes one level, so
  // the folder above has to exist.
  if (writing) mkdir(dir.c_str(), 0755);
  for (const auto& [name, bytes] : schemaSeeds()) {
    SCOPED_TRACE(name);
    // Every seed reads back.
    kormelin::Object* back = readMemory(bytes);
    EXPECT_NE(back, nullptr) << DiagnosisLog::all();
    if (back != nullptr) back->unlink();
    const std::string path = dir + "/" + name;
    if (writing) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration. The buffer iterators pass raw characters, white space included.
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Not fatal, so that one run names each seed that differs. The comparison needs the serializer
    // to give the same bytes for the same objects; a changed make function or stream layout shows
    // here too.
    EXPECT_EQ(stored, bytes) << "seed " << path << " is out of date";
  }
}
