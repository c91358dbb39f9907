// cRaceModules: the creators through which the game session, the race and its actors make the
// objects of later subsystems without naming their classes: the course, car models, the
// texture combiner, the effect manager, the race lighter, the race's screen objects, the
// live-cast socket, the story rival and a fresh human player as opponents; and the effects'
// aura-id lookup and the network's live-cast driver record writer. Each provider fills its
// creator from a static installer in its own unit (cAppModuleInstaller); an empty creator
// makes nothing and the race skips that object's calls. The set lives in the application's
// module registry (cAppModules::race).
#pragma once

#include <cstdint>

class cActor;
class cCharacter;
class iCarModel;
class iEffectManager;
class iLiveCastSocket;
class iRaceCourse;
class iRaceLighter;
class iTextureCombiner;
class iVostEffect;
class cResourceList;
struct cCarSpec;
struct cLiveCharaInfo;

struct cRaceModules {
  iRaceCourse* (*newCourse)() = nullptr;
  iCarModel* (*newCarModel)(const cCarSpec* spec) = nullptr;
  // cCarModel::createResourceList: the files a car's model needs, into list.
  void (*createCarResourceList)(const cCarSpec* spec, bool paintColor, bool allColors, bool specParts,
                                bool extraModels, bool defaultParts, cResourceList* list) = nullptr;
  iTextureCombiner* (*newTextureCombiner)() = nullptr;
  iEffectManager* (*newEffectManager)() = nullptr;
  iRaceLighter* (*newRaceLighter)() = nullptr;
  // A screen object of the 2D kit made from its data path.
  iVostEffect* (*newVostEffect)(const char* path) = nullptr;
  // The default makes the socket over the game's socket layer (game/app/LiveCastSocket.cpp).
  iLiveCastSocket* (*newLiveCastSocket)() = defaultLiveCastSocket;
  // The opponents createRace makes: a story rival (mode 3), a fresh default player (4, 5).
  cCharacter* (*newRival)() = nullptr;
  cCharacter* (*newPlayer)() = nullptr;

  // cEffectManager::getCarAuraID: the aura id of a character's car; 0 (none) without one.
  int32_t (*getCarAuraID)(const cCharacter* character) = nullptr;
  // cLiveCharaInfo::set: one driver record of the live race information from an actor.
  void (*setLiveCharaInfo)(cLiveCharaInfo& info, const cActor* actor) = nullptr;

  static iLiveCastSocket* defaultLiveCastSocket();
};
