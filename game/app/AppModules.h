// cAppModules: the providers the application builds without naming their classes, one entry
// each: the socket layer, the card interface, the game-server clients, the in-store monitor,
// the online-service wrapper, the event manager, the network status monitor, sound, the game
// renderer's resources, the renderer, the cameras, the game databases' course and car tables,
// the request objects of the player, event and screenshot databases, the rival table, the
// rival scenes, the 2D layer, the demo database, the animation library and the application's
// ghost record. An entry holds its
// create and destroy steps and a pointer to the seam through which the frame, the sequences
// and the race call the provider.
//
// A provider fills its entry from a static installer in its own unit (cAppModuleInstaller,
// as the scene installs the engine's scene seam). An empty entry skips its steps and its
// frame calls; everything else keeps its order. A new set's renderer entry holds a default
// (game/app/AppDefaultRenderer.cpp); the game renderer's installer replaces it in the installed
// set (game/renderer/RendererSeam.cpp), so the default draws only for a set a test builds
// itself, and iAppRenderer::get falls back to it while no game renderer exists. The race's
// creators are one further member (race).
#pragma once

#include "game/app/RaceModules.h"
#include "game/app/seam/App2DLayer.h"
#include "game/app/seam/AppCameras.h"
#include "game/app/seam/AppRenderer.h"
#include "game/app/seam/AppServices.h"
#include "game/app/seam/AppSound.h"

class cApplication;

template <class Seam>
struct tAppModule {
  // create makes the provider and sets pSeam (when it has one); destroy deletes it and clears
  // pSeam. Either may be null.
  void (*create)(cApplication& app) = nullptr;
  void (*destroy)(cApplication& app) = nullptr;
  Seam* pSeam = nullptr;

  bool isEmpty() const { return create == nullptr && destroy == nullptr && pSeam == nullptr; }
};

class cAppModules {
public:
  tAppModule<iAppNoSeam> socket;             // cSocket::initialize
  tAppModule<iAppCard> card;                 // cRealCardIF with its print canvas
  tAppModule<iAppNoSeam> gameServerClients;  // three game-server clients, the screenshot client
  tAppModule<iAppNoSeam> storeMonitor;       // cStoreServerMonitor or cStorePairLinkMonitor
  tAppModule<iAppExecute> onlineService;     // cOstravWrapper (started at once in test mode)
  tAppModule<iAppExecute> events;            // cEventManager
  tAppModule<iAppExecute> networkStatus;     // cNetStatMonitor
  tAppModule<iAppSound> sound;               // the sound kit (the application sets it up)
  tAppModule<iAppResources> resources;       // resource storages and factory
  tAppModule<iAppRenderer> renderer;         // cRenderer (installed by the game renderer); a new set's default
  tAppModule<iAppCameras> cameras;           // cCameraInterface
  tAppModule<iAppNoSeam> tables;             // course and car tables
  tAppModule<iAppNoSeam> requests;           // cPlayerDB_C, cScreenshotDB_C
  tAppModule<iAppNoSeam> eventDB;            // cEventDB_C, the event server's request object
  tAppModule<iAppNoSeam> rivals;             // rival table
  tAppModule<iAppNoSeam> rivalScenes;        // cRivalSceneDB
  tAppModule<iApp2DLayer> layer2D;           // effect, 2D and pack managers
  tAppModule<iAppNoSeam> demoDatabase;       // cDemoDatabase
  tAppModule<iAppNoSeam> animation;          // its destroy: pelu::AnimDatabase::terminate
  tAppModule<iAppNoSeam> ghost;              // the application's ghost record (cGhostResource)
  cRaceModules race;                         // the race's creators (game/app/RaceModules.h)

  // Every entry empty but the renderer's, which holds the default.
  cAppModules();
  // Every entry empty, the renderer's too (tests).
  void clear();

  // The installed set the application uses unless it is given another.
  static cAppModules& get();
};

// Fills entries of the installed set during static initialisation of the provider's unit.
struct cAppModuleInstaller {
  explicit cAppModuleInstaller(void (*install)(cAppModules& modules));
};
