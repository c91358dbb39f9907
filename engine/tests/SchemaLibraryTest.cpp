// The schema library: its three stream extensions, its withdrawal, and the versions it takes.
#include <gtest/gtest.h>

#include <string>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/Lib_sSerial.h"
#include "engine/tests/SchemaSupport.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/SerializeHandler.h"
#include "kormelin/Serializer.h"
#include "tools/ddswriter/DdsWriter.h"

namespace {

using namespace schema_test;
using _sSerial::Lib_sSerial;
using _sSerial::_sTexture;
using _sSerial::_sTextureImage;

// Takes the schema library through its life: obtained on first use, asked for its handlers and
// version, withdrawn, and made again on the next use. For the handlers, makeGraph builds one small
// object graph, the round-trip test writes it to a file under each extension and reads it back,
// and expectGraph compares the result with the source image. The other two tests call the library
// directly and need no graph.
class SchemaLibrary : public SchemaFramework {};

// A texture, its image with a small embedded DDS file, and two parameters, in a holder (the
// texture's reference to its image is weak).
SchemaProbe::cHolder* makeGraph() {
  auto* image = make<_sTextureImage>();
  image->setName("image");
  image->setFileName("quad.dds");
  const Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(4, 4, 3),
                                         [](uint32_t, uint32_t level, uint32_t x, uint32_t y) {
                                           // Each pixel encodes where it is, so misplaced bytes
                                           // show up: level 1, x 2, y 1 gives 0xFF010201.
                                           return 0xFF000000u | level << 16 | x << 8 | y;
                                         });
  // EXPECT, because a fatal assertion cannot be used in a function that returns a value.
  EXPECT_TRUE(image->readFileFromMemory(const_cast<unsigned char*>(dds.data()), dds.size()));
  auto* texture = make<_sTexture>();
  texture->setName("texture");
  texture->textureImage = image;
  texture->wrapU = 2;
  texture->userParameter.setArraySize(2);
  texture->userParameter[0].setName("gloss");
  texture->userParameter[0].getValue().setF32(0.25f);
  texture->userParameter[1].setName("layer");
  texture->userParameter[1].getValue().setS32(-3);
  auto* holder = make<SchemaProbe::cHolder>();
  // Order matters: expectGraph looks for the texture at items[0] and the image at items[1].
  hold(holder, texture);
  hold(holder, image);
  return holder;
}

// The fatal checks leave only this function, so the caller still goes on to unlink what it read.
void expectGraph(kormelin::Object* root, const _sTextureImage* sourceImage) {
  const auto* holder = SchemaProbe::cHolder::dynamicCast(root);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->items._size, 2);
  const _sTexture* back = _sTexture::dynamicCast(holder->items[0]);
  ASSERT_NE(back, nullptr);
  // The reference must come back as the very object in the holder, not as a second image with
  // equal contents.
  EXPECT_EQ(back->textureImage, holder->items[1]);
  EXPECT_STREQ(back->getName(), "texture");
  EXPECT_EQ(back->wrapU, 2);
  ASSERT_EQ(back->userParameter._size, 2);
  EXPECT_STREQ(back->userParameter[0].getName(), "gloss");
  // 0.25 has an exact binary form, so plain equality holds.
  EXPECT_EQ(back->userParameter[0].getValue().getF32(), 0.25f);
  EXPECT_EQ(back->userParameter[1].getValue().getS32(), -3);
  const _sTextureImage* image = back->textureImage;
  ASSERT_NE(image, nullptr);
  EXPECT_STREQ(image->getFileName(), "quad.dds");
  // Fatal, since memcmp below reads this many bytes from both buffers.
  ASSERT_EQ(image->getFileSize(), sourceImage->getFileSize());
  EXPECT_EQ(std::memcmp(image->getTexFile(), sourceImage->getTexFile(), image->getFileSize()), 0);
}

}  // namespace

TEST_F(SchemaLibrary, TheThreeExtensionsHaveTheirOwnHandlersAndRoundTripTheSameGraph) {
  const kormelin::SerializeHandler* zfo = kormelin::Serializer::getHandlerByExtension("zfo");
  const kormelin::SerializeHandler* zfs = kormelin::Serializer::getHandlerByExtension("zfs");
  const kormelin::SerializeHandler* zfz = kormelin::Serializer::getHandlerByExtension("zfz");
  ASSERT_TRUE(zfo != nullptr && zfs != nullptr && zfz != nullptr);
  EXPECT_NE(zfo, zfs);  // one handler object per slot
  EXPECT_NE(dynamic_cast<const kormelin::SerializeHandlerBinary*>(zfo), nullptr);
  EXPECT_NE(dynamic_cast<const kormelin::SerializeHandlerBinary*>(zfs), nullptr);
  EXPECT_NE(dynamic_cast<const kormelin::SerializeHandlerBinaryLZW*>(zfz), nullptr);

  SchemaProbe::cHolder* graph = makeGraph();
  const auto* sourceImage = _sTextureImage::dynamicCast(graph->items[1]);
  // Filled in the zfo pass and used by the other two, so zfo has to stay first in the list.
  Bytes plain;
  for (const char* extension : {"zfo", "zfs", "zfz"}) {
    SCOPED_TRACE(extension);
    const std::string name = std::string("graph.") + extension;
    const Bytes bytes = writeFile(graph, name);
    ASSERT_GT(bytes.size(), 16u);
    if (std::string(extension) == "zfo") plain = bytes;
    // "zfs" is the plain form under another name; "zfz" is not the plain form.
    if (std::string(extension) == "zfs") {
      EXPECT_EQ(bytes, plain);
    }
    if (std::string(extension) == "zfz") {
      EXPECT_NE(bytes, plain);
    }
    kormelin::Object* back = readFile(name);
    expectGraph(back, sourceImage);
    if (back != nullptr) back->unlink();
  }
  // Kept until the loop is over: sourceImage points into this graph.
  graph->unlink();
}

TEST_F(SchemaLibrary, UnregisteringWithdrawsEveryExtensionAndASecondCallFindsNothing) {
  kormelin::LibraryBase* library = Lib_sSerial::getLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(Lib_sSerial::getLibrary(), library);  // one library, its extensions registered once
  EXPECT_EQ(system().getLibraryByName("_sSerial"), library);
  // Also the newest version that testVersion takes, as the last test shows with 0x20061118
  // refused.
  EXPECT_EQ(library->getVersion(), 0x20061117);

  // Nonzero tells that a library was withdrawn; the second call below returns 0 because none is
  // left.
  EXPECT_NE(Lib_sSerial::unregisterLibrary(), 0);
  for (const char* extension : {"zfo", "zfs", "zfz"}) {
    EXPECT_EQ(kormelin::Serializer::getHandlerByExtension(extension), nullptr) << extension;
  }
  EXPECT_EQ(system().getLibraryByName("_sSerial"), nullptr);
  EXPECT_EQ(Lib_sSerial::unregisterLibrary(), 0);
  Lib_sSerial::registerExtensions(true);  // empty slots: nothing to do
  EXPECT_EQ(kormelin::Serializer::getHandlerByExtension("zfo"), nullptr);

  // A later use makes a new library with its extensions.
  ASSERT_NE(Lib_sSerial::getLibrary(), nullptr);
  EXPECT_NE(system().getLibraryByName("_sSerial"), nullptr);
  for (const char* extension : {"zfo", "zfs", "zfz"}) {
    EXPECT_NE(kormelin::Serializer::getHandlerByExtension(extension), nullptr) << extension;
  }
}

// The versions a stream may record. Streams are refused by them only when the framework runs
// with class verification (the program starts it with flags 0), so the test asks directly.
TEST_F(SchemaLibrary, TestVersionTakesTheRangeOfRecordedVersionsBothEndsIncluded) {
  const kormelin::LibraryBase* library = Lib_sSerial::getLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_STREQ(library->getLibraryName(), "_sSerial");
  // Both ends are tried with their outer neighbours: 0x20050222 passes and 0x20050221 fails,
  // 0x20061117 passes and 0x20061118 fails. Zero and the negative values fall below the range.
  const struct {
    int version;
    bool taken;
  } cases[] = {
      {0x20050222, true},  {0x20061117, true},  {0x20060101, true},           {0x20050221, false},
      {0x20061118, false}, {-1, false},         {INT32_MIN, false},           {0, false},
  };
  // Hexadecimal, so that a failure prints the version as the table writes it.
  for (const auto& c : cases) EXPECT_EQ(library->testVersion(c.version), c.taken) << std::hex << c.version;
}
