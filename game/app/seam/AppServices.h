// The per-frame calls the application makes of the services it builds through cAppModules
// entries (the card interface, the online-service wrapper, the network status monitor, the
// event manager and the game renderer's resources). Each provider implements its seam and
// fills its entry; with an entry empty the frame skips its calls.
#pragma once

// An entry whose provider the application only builds and tears down.
class iAppNoSeam {
public:
  virtual ~iAppNoSeam() = default;
};

// The card interface (tInterfaceSupport<cCardIF>): execute() each frame; terminate() in the
// teardown's step beside the input drivers (the entry's destroy then clears and deletes it).
class iAppCard {
public:
  virtual ~iAppCard() = default;
  virtual void execute() = 0;
  virtual void terminate() = 0;
};

// A service stepped once per frame (the online-service wrapper, the network status monitor,
// the event manager); the entry's destroy terminates and deletes it.
class iAppExecute {
public:
  virtual ~iAppExecute() = default;
  virtual void execute() = 0;
};

// The game renderer's resources: the storages' draw (when the storage list exists) and the
// factory's update each frame; the storage list is ended early in the teardown, the factory
// deleted by the entry's destroy.
class iAppResources {
public:
  virtual ~iAppResources() = default;
  virtual void draw() = 0;
  virtual void update() = 0;
  virtual void terminateStorage() = 0;
};
