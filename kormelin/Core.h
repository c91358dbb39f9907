// kormelin::Platform and kormelin::Core: the framework's view of the platform layer. Every
// framework class derives from Core so that framework code calls the platform operations
// unqualified. Neither class has data or virtual operations.
#pragma once

#include "platform/Platform.h"

namespace kormelin {

using PlatformConfig = zuvo::PlatformConfig;

class Platform : public zuvo::Platform {
public:
  static void initialize(PlatformConfig* config) { zuvo::Platform::initialize(config); }
  static void terminate() { zuvo::Platform::terminate(); }
};

class Core : public Platform {
public:
  static void initialize(PlatformConfig* config) { Platform::initialize(config); }
  static void terminate() { Platform::terminate(); }
};

}  // namespace kormelin
