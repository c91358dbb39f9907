/*
 * Stores result 0 and kills itself on its first tick.
 */
#include "game/sequence/boot/SeqInitSystem.h"

#include "game/sequence/boot/BootCommon.h"

void seqInitSystem::makeName() { setName("InitSystem"); }

void seqInitSystem::onTick(void*) {
  slResult = 0;
  kill();
}
