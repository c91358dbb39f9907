// mkvelostra DATA_DIR: writes the data tree's 2D kit screens (tools/mkvelostra/KitDemo.h,
// VelmKitParticles.h, VelmDrawBasic.h, VelmKitEffects.h, VelmMotion.h, VelmMaterial.h,
// VelmDrawText.h and VelmDrawLayer.h) and the 2D layer's screen resources (VostScreens.h) below
// DATA_DIR. Exit status: 0 written, 1 bad arguments, 3 a file cannot be written.
#include <cstdio>

#include "kormelin/System.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/mkvelostra/VelmDrawLayer.h"
#include "tools/mkvelostra/VelmDrawText.h"
#include "tools/mkvelostra/VelmKitEffects.h"
#include "tools/mkvelostra/VelmKitParticles.h"
#include "tools/mkvelostra/VelmMotion.h"
#include "tools/mkvelostra/VelmMaterial.h"
#include "tools/mkvelostra/VelmParticles.h"
#include "tools/mkvelostra/VostScreens.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkvelostra DATA_DIR\n");
    return 1;
  }
  kormelin::System::initializeSystem(0, nullptr);
  const bool demo = mkvelostra::writeKitDemo(argv[1]);
  const bool particles = mkvelostra::writeVelmKitParticles(argv[1]);
  const bool draw = mkvelostra::writeVelmDrawBasic(argv[1]);
  const bool effects = mkvelostra::writeVelmKitEffects(argv[1]);
  const bool motion = mkvelostra::writeVelmMotion(argv[1]);
  const bool material = mkvelostra::writeVelmMaterial(argv[1]);
  const bool text = mkvelostra::writeVelmDrawText(argv[1]);
  const bool screens = mkvelostra::writeVostScreens(argv[1]);
  const bool layer = mkvelostra::writeVelmDrawLayer(argv[1]);
  const bool emitters = mkvelostra::writeVelmParticles(argv[1]);
  const bool written = demo && particles && draw && effects && motion && material && text && screens && layer && emitters;
  kormelin::System::terminateSystem();
  if (!written) {
    std::fprintf(stderr, "mkvelostra: cannot write the kit's screens below %s\n", argv[1]);
    return 3;
  }
  return 0;
}
