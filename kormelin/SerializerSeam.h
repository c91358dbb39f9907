// kormelin::SerializerSeam: where the framework's start and stop reach the serializer. The
// serializer (its handler registry, the stream checks of its binary reader and the handlers
// of the framework's extensions) fills these in; an empty entry is skipped, so the framework
// runs without a serializer.
#pragma once

namespace kormelin {

struct SerializerSeam {
  // Serializer::initializeSerializer / terminateSerializer.
  static void (*initializeSerializer)();
  static void (*terminateSerializer)();
  // The checks of the binary reader that the start flags choose (class verification, CRC).
  static void (*setStreamChecks)(bool verifyClass, bool verifyCRC);
  // Libkormelin::registerExtensions: registers (false) or withdraws (true) the handlers of
  // "kbo", "kbl", "kbb" and "kbz", keeping them in Libkormelin's four handler pointers.
  static void (*registerFrameworkExtensions)(bool unregister);
};

}  // namespace kormelin
