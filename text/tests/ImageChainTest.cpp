// One table over the stored forms of one font database (a plain object stream, the stream
// under LZSS, the stream under LZW), read through every user of the framework's read chain
// of memory images: the font database's memory read, the file library (an archive member,
// through its decoder, which expands a packed one) and the serializer's image buffer type.
// Every path gives the same tree, and an image of no known form is refused on every path
// by the chain, with its one diagnosis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/File.h"
#include "files/FileManager.h"
#include "files/VolumeXAF.h"
#include "files/tests/TempDir.h"
#include "files/tests/XafBuilder.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/StreamAdapter.h"
#include "kormelin/StreamChain.h"
#include "kormelin/System.h"
#include "platform/Platform.h"
#include "text/Database.h"
#include "text/DatabaseWriter.h"

namespace {

using dastel::Database;
using dastel::DatabaseWriter;
using Bytes = std::vector<uint8_t>;

class ImageChain : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    diagnoses_.clear();
    previous_ = zuvo::Platform::setDiagnosisHandler([](zuvo::ErrorLevel, const char* t) { diagnoses_.push_back(t); });
    fm_ = gorlan::FileManager::create(nullptr, 1, nullptr);
    ASSERT_NE(fm_, nullptr);
  }
  void TearDown() override {
    if (fm_ != nullptr && fm_->searchVolume("ARC") != nullptr) fm_->unregisterVolume("ARC");
    archive_.close();
    gorlan::FileManager::destroy();
    zuvo::Platform::setDiagnosisHandler(previous_);
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

  // Two glyphs with images, a space and a kerning pair.
  static Bytes plainImage() {
    DatabaseWriter w(32, 16);
    w.setMetrics(10, 14);
    const Bytes a(6 * 9, 0x41), c(5 * 7, 0x43);
    EXPECT_TRUE(w.addGlyph('A', 7, 14, 0, 9, 6, 9, a.data(), 6));
    EXPECT_TRUE(w.addGlyph(' ', 4, 14, 0, 0, 0, 0, nullptr, 0));
    EXPECT_TRUE(w.addGlyph('C', 6, 14, 1, 7, 5, 7, c.data(), 5));
    EXPECT_TRUE(w.addKerning('A', 'C', -1));
    Bytes image;
    EXPECT_TRUE(w.writeToMemory(false, &image));
    return image;
  }
  static Bytes compressed(kormelin::StreamHeader::FORM form, const Bytes& plain) {
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::StreamAdapter* z = kormelin::StreamChain::createCompressor(form, &sink, false, true);
    z->write(plain.data(), static_cast<unsigned>(plain.size()));
    delete z;
    return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
  }
  // The tree of a database as its plain stream: equal streams, equal trees.
  static Bytes treeOf(Database* db) {
    Bytes out;
    if (db != nullptr) {
      EXPECT_TRUE(DatabaseWriter::writeDatabaseToMemory(db, false, &out));
    }
    return out;
  }

  static inline std::vector<std::string> diagnoses_;
  zuvo::DiagnosisHandler previous_ = nullptr;
  gorlan::FileManager* fm_ = nullptr;
  gorlan::test::TempDir dir_;
  gorlan::VolumeXAF archive_;
};

TEST_F(ImageChain, EveryFormGivesTheSameTreeOnEveryPath) {
  const Bytes plain = plainImage();
  ASSERT_FALSE(plain.empty());
  struct Row {
    const char* form;
    Bytes image;
  };
  const Row rows[] = {{"object stream", plain},
                      {"LZSS", compressed(kormelin::StreamHeader::kFORM_LZSS, plain)},
                      {"LZW", compressed(kormelin::StreamHeader::kFORM_LZW, plain)}};
  // The archive holds every form stored as it is (marked enciphered, so that the decoder
  // copies it), and the LZW one packed as well (which the decoder expands).
  gorlan::test::XafBuilder b;
  const int d = b.directory(-1, "d");
  for (const Row& r : rows) {
    b.packed(d, std::string("stored ") + r.form, r.image, static_cast<uint32_t>(r.image.size()), 0, 1);
  }
  b.packed(d, "packed", rows[2].image, static_cast<uint32_t>(plain.size()), 1);
  ASSERT_TRUE(archive_.open(b.writeTo(dir_, "fonts.xaf").c_str(), 2048));
  ASSERT_TRUE(fm_->registerVolume(&archive_, "ARC"));

  for (const Row& r : rows) {
    SCOPED_TRACE(r.form);
    // The font database's memory read.
    Database* db = Database::createFromMemory(r.image.data(), r.image.size());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(treeOf(db), plain);
    EXPECT_NE(db->getGlyphByUNICODE('C'), nullptr);
    db->destroy();

    // The file library: the member through its decoder, then the font database's read of
    // what it delivered (the stored image itself, or the LZW member expanded).
    std::vector<std::string> members = {std::string("stored ") + r.form};
    if (std::string(r.form) == "LZW") members.push_back("packed");
    for (const std::string& name : members) {
      SCOPED_TRACE(name);
      gorlan::File f;
      ASSERT_TRUE(f.open(("ARC:d/" + name).c_str(), false));
      EXPECT_NE(f._pDecoder, nullptr);
      Bytes delivered(f.getSize());
      ASSERT_TRUE(f.load(delivered.data()));
      EXPECT_EQ(delivered, name == "packed" ? plain : r.image);
      db = Database::createFromMemory(delivered.data(), delivered.size());
      ASSERT_NE(db, nullptr);
      EXPECT_EQ(treeOf(db), plain);
      db->destroy();
    }

    // The serializer's image type: the same tree, without the font checks.
    kormelin::Serializer serializer;
    kormelin::Object* root = serializer.deserializeFromMemory(r.image.data(), static_cast<unsigned>(r.image.size()),
                                                              kormelin::Serializer::kBUFFER_TYPE_IMAGE);
    Database* tree = Database::dynamicCast(root);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(treeOf(tree), plain);
    root->unlink();
  }
  EXPECT_TRUE(diagnoses_.empty()) << diagnoses_.size() << " diagnoses, the first: " << diagnoses_[0];
}

TEST_F(ImageChain, AWrongHeaderIsRefusedInOnePlaceWithOneDiagnosis) {
  Bytes wrong = plainImage();
  ASSERT_GE(wrong.size(), 4u);
  wrong[0] = 'A';
  wrong[1] = 'B';
  wrong[2] = 'C';
  wrong[3] = 'D';
  const std::string text = "StreamChain : unknown image header 41 42 43 44.\n";
  gorlan::test::XafBuilder b;
  const int d = b.directory(-1, "d");
  b.packed(d, "packed", wrong, static_cast<uint32_t>(wrong.size()), 1);
  ASSERT_TRUE(archive_.open(b.writeTo(dir_, "wrong.xaf").c_str(), 2048));
  ASSERT_TRUE(fm_->registerVolume(&archive_, "ARC"));

  diagnoses_.clear();
  EXPECT_EQ(Database::createFromMemory(wrong.data(), wrong.size()), nullptr);
  EXPECT_EQ(diagnoses_, std::vector<std::string>{text}) << "the font database";

  diagnoses_.clear();
  gorlan::File f;
  ASSERT_TRUE(f.open("ARC:d/packed", false));
  Bytes out(f.getSize());
  EXPECT_FALSE(f.load(out.data()));
  EXPECT_EQ(f.getState(), gorlan::File::kSTATE_FAILED);
  EXPECT_EQ(diagnoses_, std::vector<std::string>{text}) << "the file library's decoder";

  diagnoses_.clear();
  kormelin::Serializer serializer;
  EXPECT_EQ(serializer.deserializeFromMemory(wrong.data(), static_cast<unsigned>(wrong.size()),
                                             kormelin::Serializer::kBUFFER_TYPE_IMAGE),
            nullptr);
  EXPECT_EQ(diagnoses_, std::vector<std::string>{text}) << "the serializer";
}

}  // namespace
