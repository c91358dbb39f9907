// The program's entry: starts the platform layer and stops it again. The window and the frame
// loop come with the engine system.
#include "platform/Platform.h"

int main() {
  zuvo::Platform::initialize(nullptr);
  zuvo::Platform::terminate();
  return 0;
}
