// kormelin::System: the framework's start and stop, and the seam to the serializer.
#include "kormelin/System.h"

#include "kormelin/Object.h"
#include "kormelin/SelfRegister.h"
#include "kormelin/Serializer.h"
#include "kormelin/SerializerSeam.h"

namespace kormelin {

int32_t System::_nInstance = 0;
uint32_t System::_nEffectiveFlags = 0;

// A null pointer here makes System skip that step.
void (*SerializerSeam::initializeSerializer)() = &Serializer::initializeSerializer;
void (*SerializerSeam::terminateSerializer)() = &Serializer::terminateSerializer;
void (*SerializerSeam::setStreamChecks)(bool, bool) = &Serializer::setStreamChecks;
void (*SerializerSeam::registerFrameworkExtensions)(bool) = &Serializer::registerFrameworkExtensions;

// A nested call only raises the count: its flags and config are ignored. For example, flags
// 0x00020006 have low half 6 and high half 2, leaving 4, so the checksum is verified and the
// classes are not.
void System::initializeSystem(unsigned flags, PlatformConfig* config) {
  if (_nInstance == 0) {
    // The high half names the bits to clear from the low half.
    _nEffectiveFlags = (flags & 0xFFFFu) & ~(flags >> 16);
    zuvo::Platform::setDiagnosisHandler(zuvo::defaultDiagnosisHandler);
    if (SerializerSeam::setStreamChecks != nullptr) {
      SerializerSeam::setStreamChecks((_nEffectiveFlags & kFLAG_VERIFY_CLASS) != 0,
                                      (_nEffectiveFlags & kFLAG_VERIFY_CRC) != 0);
    }
    Core::initialize(config);
    Object::initializeObjectSystem();
    if (SerializerSeam::initializeSerializer != nullptr) SerializerSeam::initializeSerializer();
    SelfRegister::registerAll();
  }
  // Raised after the start steps, so isRunning is still false while the registration records run.
  ++_nInstance;
}

void System::terminateSystem() {
  // A surplus call stops here, which keeps the count from going negative; the next
  // initializeSystem still finds 0 and starts.
  if (_nInstance <= 0) return;
  // After two starts the first call goes from 2 to 1 and returns, the second reaches 0 and tears
  // down, with isRunning already false.
  if (--_nInstance != 0) return;
  Object::terminateObjectSystem();
  if (SerializerSeam::terminateSerializer != nullptr) SerializerSeam::terminateSerializer();
  Core::terminate();
}

}  // namespace kormelin
