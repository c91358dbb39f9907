// The units of the stream test schema and the library's extension.
#include "kormelin/tests/StreamSchema.h"

#include "kormelin/SerializeHandler.h"
#include "kormelin/Serializer.h"

namespace StreamTest {

// The static handler pointer doubles as the state: null means nothing is registered, so a repeated
// call in either direction returns without effect.
void LibStream::registerExtensions(bool unregister) {
  if (unregister) {
    if (handler == nullptr) return;
    // Unregistering comes before the delete, while the pointer passed is still valid.
    kormelin::Serializer::unregisterHandler(handler);
    delete handler;
    // Back to null, so a second unregister cannot delete twice and a later registration creates a
    // fresh handler.
    handler = nullptr;
    return;
  }
  if (handler != nullptr) return;
  handler = new kormelin::SerializeHandlerBinaryBE;
  kormelin::Serializer::registerHandler(handler, "kbt");
}

// Constructed during static initialisation, so no test has to name it.
static kormelin::LibraryRegister<LibStream> __gLibStreamRegister;

}  // namespace StreamTest

// Each class declared with KORMELIN_CLASS in the header has one line here, tying it to LibStream;
// keep the two lists in step.
KORMELIN_DEFINE_CLASS(StreamTest, cValues, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cNode, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cLeaf, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cOther, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cPicky, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cPrimed, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cEvoOld, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cEvoNew, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cBase, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cLeafOld, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cMidNew, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cLeafNew, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cSizeOld, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cSizeNew, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cReqOld, StreamTest::LibStream)
KORMELIN_DEFINE_CLASS(StreamTest, cReqNew, StreamTest::LibStream)
