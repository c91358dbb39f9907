// The read chain of stored data: the forms told apart by their first bytes, the compressed
// header, compressors made in one order, memory images of every form read through the chain
// (alone and through the serializer's image buffer type), and the images it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/StreamAdapter.h"
#include "kormelin/StreamChain.h"
#include "kormelin/StreamHeader.h"
#include "kormelin/tests/CompressionSupport.h"
#include "kormelin/tests/StreamSchema.h"
#include "kormelin/tests/StreamSupport.h"

namespace {

using kormelin::Object;
using kormelin::Serializer;
using kormelin::Stream;
using kormelin::StreamChain;
using kormelin::StreamHeader;
using kormelin_test::Bytes;
using kormelin_test::DiagnosisLog;
using StreamTest::cNode;
using StreamTest::node;

// Drains the stream in reads of at most 1000 bytes and stops at the first read that gives 0. A
// read shorter than the buffer does not end the loop, since an expander may hand out its data in
// uneven pieces. A broken stream and one at its end look alike here, as both give no more bytes.
// The caller still has to delete the stream.
Bytes readAll(Stream* s) {
  Bytes out;
  unsigned char buffer[1000];
  for (;;) {
    const unsigned n = s->read(buffer, sizeof buffer);
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  return out;
}

TEST(StreamHeaderTest, FormsAreToldByTheFirstFourBytes) {
  struct Case {
    Bytes bytes;
    StreamHeader::FORM form;
    const char* what;
  };
  const Case cases[] = {
      {{'K', 'O', 'R', 'X', 1, 0}, StreamHeader::kFORM_OBJECT_STREAM, "little-endian object stream"},
      {{'X', 'R', 'O', 'K'}, StreamHeader::kFORM_OBJECT_STREAM, "big-endian object stream, header alone"},
      {{'V', 'J', 1, 0, 0x55}, StreamHeader::kFORM_LZSS, "LZSS"},
      {{'V', 'J', 2, 0}, StreamHeader::kFORM_LZW, "LZW"},
      {{'V', 'J', 2, 0x7F}, StreamHeader::kFORM_LZW, "the fourth byte is not looked at"},
      {{'V', 'J', 0, 0}, StreamHeader::kFORM_UNKNOWN, "method 0"},
      {{'V', 'J', 3, 0}, StreamHeader::kFORM_UNKNOWN, "method 3"},
      {{'K', 'O', 'R', 'Z'}, StreamHeader::kFORM_UNKNOWN, "another magic"},
      {{'v', 'j', 2, 0}, StreamHeader::kFORM_UNKNOWN, "the tag is case-sensitive"},
      {{'K', 'O', 'R'}, StreamHeader::kFORM_UNKNOWN, "three bytes"},
      {{}, StreamHeader::kFORM_UNKNOWN, "nothing"},
  };
  for (const Case& c : cases) {
    // Passes the size of each case's own bytes, so 'K', 'O', 'R' arrives as length 3 and has to be
    // refused for its length, without a look at a fourth byte.
    EXPECT_EQ(StreamHeader::recognise(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), c.form) << c.what;
  }
  // The claimed length of 4 would be enough for a header, so this shows that the null pointer is
  // checked as well as the length.
  EXPECT_EQ(StreamHeader::recognise(nullptr, 4), StreamHeader::kFORM_UNKNOWN);
  EXPECT_STREQ(StreamHeader::getName(StreamHeader::kFORM_LZSS), "LZSS");
  EXPECT_STREQ(StreamHeader::getName(StreamHeader::kFORM_OBJECT_STREAM), "object stream");
  // A value outside the named forms still gets a printable text, so the result can go straight
  // into a message.
  EXPECT_STREQ(StreamHeader::getName(static_cast<StreamHeader::FORM>(9)), "unknown");
}

TEST(StreamHeaderTest, CompressedHeaderIsWrittenAndReadBack) {
  for (StreamHeader::FORM form : {StreamHeader::kFORM_LZSS, StreamHeader::kFORM_LZW}) {
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    ASSERT_TRUE(StreamHeader::write(&sink, form));
    const Bytes written(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
    // The third byte carries the method, 1 for LZSS and 2 for LZW. The fourth is written as 0,
    // although recognition accepts other values there.
    EXPECT_EQ(written, (Bytes{'V', 'J', static_cast<unsigned char>(form == StreamHeader::kFORM_LZSS ? 1 : 2), 0}));
    // The compressors write the same header.
    const Bytes packed = kormelin_test::compress(
        form == StreamHeader::kFORM_LZSS ? kormelin_test::Method::kLZSS : kormelin_test::Method::kLZW, {1, 2, 3});
    // Only the first four bytes are compared, because the packed data goes on with the compressed
    // content after the header.
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 4), written);
    kormelin::MemoryStream source;
    source.initializeReadBuffer(written.data(), static_cast<unsigned>(written.size()));
    EXPECT_EQ(StreamHeader::read(&source), form);
    // Three bytes are not a header.
    source.initializeReadBuffer(written.data(), 3);
    EXPECT_EQ(StreamHeader::read(&source), StreamHeader::kFORM_UNKNOWN);
  }
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  EXPECT_FALSE(StreamHeader::write(&sink, StreamHeader::kFORM_OBJECT_STREAM));
  EXPECT_FALSE(StreamHeader::write(&sink, StreamHeader::kFORM_UNKNOWN));
  EXPECT_FALSE(StreamHeader::write(nullptr, StreamHeader::kFORM_LZW));
  // One check covers the refused writes above: a form without a compressed header must leave
  // nothing in the sink, not even the tag.
  EXPECT_EQ(sink.getWriteSize(), 0u);
  EXPECT_EQ(StreamHeader::read(nullptr), StreamHeader::kFORM_UNKNOWN);
}

TEST(StreamChainTest, CompressorsAreMadeInOneOrderForBothDirections) {
  // At 20000 bytes the input is far larger than the buffer of readAll, so the expander has to
  // carry its state over many reads.
  const Bytes input = kormelin_test::textLike(20000, 4);
  for (kormelin_test::Method m : {kormelin_test::Method::kLZSS, kormelin_test::Method::kLZW}) {
    SCOPED_TRACE(kormelin_test::methodName(m));
    const StreamHeader::FORM form =
        m == kormelin_test::Method::kLZSS ? StreamHeader::kFORM_LZSS : StreamHeader::kFORM_LZW;
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    // The third argument says whether the adapter owns the inner stream, the fourth whether it
    // compresses (true) or expands (false). The sink is on the stack here, so it must be passed as
    // borrowed.
    kormelin::StreamAdapter* writer = StreamChain::createCompressor(form, &sink, false, true);
    ASSERT_NE(writer, nullptr);
    EXPECT_FALSE(writer->isBroken());
    writer->write(input.data(), static_cast<unsigned>(input.size()));
    delete writer;  // ends the compressed data; the sink is borrowed
    // Must come after the delete: the writer ends its data only when it is destroyed, so a copy
    // taken earlier could lack the tail.
    const Bytes packed(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
    EXPECT_EQ(packed, kormelin_test::compress(m, input)) << "the same bytes as the adapter made by hand";

    // Allocated with new because the reader below is told to own it and deletes it along with
    // itself.
    auto* source = new kormelin::MemoryStream;
    source->initializeReadBuffer(packed.data(), static_cast<unsigned>(packed.size()));
    kormelin::StreamAdapter* reader = StreamChain::createCompressor(form, source, true, false);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(readAll(reader), input);
    delete reader;  // and the source it owns

    // The header of the other compressor leaves the reader broken: it gives nothing.
    kormelin::MemoryStream other;
    other.initializeReadBuffer(packed.data(), static_cast<unsigned>(packed.size()));
    const StreamHeader::FORM wrong =
        form == StreamHeader::kFORM_LZSS ? StreamHeader::kFORM_LZW : StreamHeader::kFORM_LZSS;
    // A header mismatch does not make the creation fail. The caller gets an adapter that it must
    // still delete, and has to ask isBroken() to learn of the mismatch.
    kormelin::StreamAdapter* broken = StreamChain::createCompressor(wrong, &other, false, false);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->isBroken());
    EXPECT_TRUE(readAll(broken).empty());
    delete broken;
  }
  kormelin::MemoryStream inner;
  // The inner stream is on the stack yet is offered as owned. A refused form must therefore leave
  // it alone: deleting it on the way out would be undefined behaviour.
  EXPECT_EQ(StreamChain::createCompressor(StreamHeader::kFORM_OBJECT_STREAM, &inner, true, false), nullptr);
  EXPECT_EQ(StreamChain::createCompressor(StreamHeader::kFORM_UNKNOWN, &inner, true, true), nullptr);
}

// Images of one object tree in each stored form.
class StreamChainImages : public kormelin_test::StreamFramework {
protected:
  // Builds a root with id 7 and two leaves with ids 8 and 9, the values that expectTree looks for.
  void SetUp() override {
    StreamFramework::SetUp();
    cNode* root = node(7, "root");
    root->children.setArraySize(2);
    for (int i = 0; i < 2; ++i) {
      cNode* leaf = node(8 + static_cast<unsigned>(i), "leaf");
      root->children.set(i, leaf);
      // Gives up the reference from node(). The array has to keep one of its own, since the tree
      // is written after this.
      leaf->unlink();
    }
    _plain = kormelin_test::writeTree(root);
    root->unlink();
    // The order matters: the test of refused images takes entry 1 as the LZSS image.
    _forms = {{StreamHeader::kFORM_OBJECT_STREAM, _plain},
              {StreamHeader::kFORM_LZSS, kormelin_test::compress(kormelin_test::Method::kLZSS, _plain)},
              {StreamHeader::kFORM_LZW, kormelin_test::compress(kormelin_test::Method::kLZW, _plain)}};
  }
  // A failed ASSERT here leaves only this function, not the test that called it, so callers check
  // root for null themselves before they unlink it.
  static void expectTree(const Object* o) {
    const cNode* root = cNode::dynamicCast(o);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->id, 7u);
    // Has to stop on a wrong size, because the lines below index the children.
    ASSERT_EQ(root->children.getSize(), 2);
    EXPECT_EQ(root->children[0]->id, 8u);
    EXPECT_EQ(root->children[1]->id, 9u);
    EXPECT_STREQ(root->children[1]->name.getText(), "leaf");
  }

  struct Form {
    StreamHeader::FORM form;
    Bytes image;
  };
  Bytes _plain;
  std::vector<Form> _forms;
};

TEST_F(StreamChainImages, EveryFormReadsAsTheSameObjectStream) {
  for (const Form& f : _forms) {
    SCOPED_TRACE(StreamHeader::getName(f.form));
    // Starts as unknown so that the check below proves openImage filled it in.
    StreamHeader::FORM read = StreamHeader::kFORM_UNKNOWN;
    Stream* s =
        StreamChain::openImage(f.image.data(), static_cast<uint32_t>(f.image.size()), StreamChain::kANY_FORM, &read);
    ASSERT_NE(s, nullptr) << DiagnosisLog::all();
    EXPECT_EQ(read, f.form);
    // A plain image is read as it is, and its stream knows its end; an expander does not.
    EXPECT_EQ(s->getBytesLeft(), f.form == StreamHeader::kFORM_OBJECT_STREAM ? _plain.size() : Stream::kUNKNOWN_SIZE);
    // Whatever the form, the stream gives the complete plain image, header included: telling the
    // form must not use up any bytes.
    EXPECT_EQ(readAll(s), _plain);
    delete s;

    // Through the serializer's image type: the whole tree, and a header-only read continued.
    Serializer serializer;
    Object* root = serializer.deserializeFromMemory(f.image.data(), static_cast<unsigned>(f.image.size()),
                                                    Serializer::kBUFFER_TYPE_IMAGE);
    expectTree(root);
    if (root != nullptr) root->unlink();
    ASSERT_NE(serializer.deserializeFromMemoryHeaderOnly(f.image.data(), static_cast<unsigned>(f.image.size()),
                                                         Serializer::kBUFFER_TYPE_IMAGE),
              nullptr);
    // Null and 0 mean here to go on with the image whose header was just read, so this call must
    // follow the header-only one on the same serializer.
    root = serializer.deserializeFromMemory(nullptr, 0, Serializer::kBUFFER_TYPE_IMAGE);
    expectTree(root);
    if (root != nullptr) root->unlink();

    // The automatic type keeps to plain object streams, and refuses the others silently.
    root = serializer.deserializeFromMemory(f.image.data(), static_cast<unsigned>(f.image.size()),
                                            Serializer::kBUFFER_TYPE_AUTO);
    if (f.form == StreamHeader::kFORM_OBJECT_STREAM) {
      expectTree(root);
    } else {
      EXPECT_EQ(root, nullptr);
    }
    if (root != nullptr) root->unlink();
  }
  // The log is not cleared inside the loop, so this covers every form, including the compressed
  // images that the automatic type turned down.
  EXPECT_TRUE(DiagnosisLog::entries.empty()) << DiagnosisLog::all();
}

TEST_F(StreamChainImages, RefusedImagesGiveNullAndOneDiagnosis) {
  const Bytes& lzss = _forms[1].image;
  // Eight bytes, long enough for a header, so only the magic can be the reason for refusal. The
  // diagnosis prints the first four in hex: 'K', 'O', 'R', 'Z' becomes 4b 4f 52 5a.
  const Bytes unknown = {'K', 'O', 'R', 'Z', 1, 0, 0, 0};
  struct Case {
    const char* what;
    Bytes image;
    // A mask of the accepted forms, made with formBit() and joined by |.
    uint32_t forms;
    std::string text;
  };
  const Case cases[] = {
      {"empty", {}, StreamChain::kANY_FORM, "StreamChain : an image of 0 bytes is shorter than its header.\n"},
      {"three bytes", Bytes(lzss.begin(), lzss.begin() + 3), StreamChain::kANY_FORM,
       "StreamChain : an image of 3 bytes is shorter than its header.\n"},
      {"unknown header", unknown, StreamChain::kANY_FORM, "StreamChain : unknown image header 4b 4f 52 5a.\n"},
      {"unknown method",
       {'V', 'J', 7, 0, 1, 2},
       StreamChain::kANY_FORM,
       "StreamChain : unknown image header 56 4a 07 00.\n"},
      {"LZSS where only LZW is taken", lzss, StreamChain::formBit(StreamHeader::kFORM_LZW),
       "StreamChain : an image in LZSS form is not taken here.\n"},
      {"plain where only compressed forms are taken", _plain,
       StreamChain::formBit(StreamHeader::kFORM_LZSS) | StreamChain::formBit(StreamHeader::kFORM_LZW),
       "StreamChain : an image in object stream form is not taken here.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiagnosisLog::entries.clear();
    // Starts as a valid form, so finding it unknown afterwards proves that a refusal resets it.
    // That holds even where the form was recognised but not accepted, as with LZSS under the LZW
    // mask.
    StreamHeader::FORM read = StreamHeader::kFORM_LZW;
    EXPECT_EQ(StreamChain::openImage(c.image.data(), static_cast<uint32_t>(c.image.size()), c.forms, &read), nullptr);
    EXPECT_EQ(read, StreamHeader::kFORM_UNKNOWN);
    ASSERT_EQ(DiagnosisLog::entries.size(), 1u) << DiagnosisLog::all();
    EXPECT_EQ(DiagnosisLog::entries[0].level, zuvo::ERROR);
    EXPECT_EQ(DiagnosisLog::entries[0].text, c.text);
    // The serializer's image type refuses the images that no form is told by with the same
    // single diagnosis, and reads nothing.
    if (c.forms != StreamChain::kANY_FORM) continue;
    // Only the cases open to any form get here. The two with a narrower mask hold valid images,
    // which the serializer's image type would read.
    DiagnosisLog::entries.clear();
    Serializer serializer;
    EXPECT_EQ(serializer.deserializeFromMemory(c.image.data(), static_cast<unsigned>(c.image.size()),
                                               Serializer::kBUFFER_TYPE_IMAGE),
              nullptr);
    ASSERT_EQ(DiagnosisLog::entries.size(), 1u) << DiagnosisLog::all();
    EXPECT_EQ(DiagnosisLog::entries[0].text, c.text);
    // The serializer is new for each case, so a null database shows that the refused image left
    // nothing behind.
    EXPECT_EQ(serializer.getDatabase(), nullptr);
  }
  DiagnosisLog::entries.clear();
  // A null image counts as empty whatever length is claimed: the diagnosis speaks of 0 bytes, not
  // 100. The call also leaves out the last argument, so a caller need not ask for the form.
  EXPECT_EQ(StreamChain::openImage(nullptr, 100, StreamChain::kANY_FORM), nullptr);
  EXPECT_TRUE(DiagnosisLog::contains(zuvo::ERROR, "StreamChain : an image of 0 bytes is shorter than its header.\n"));
}

}  // namespace
