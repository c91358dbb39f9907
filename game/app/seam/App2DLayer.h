// iApp2DLayer: what the sequence manager calls of the game's 2D layer each frame: the kit's
// post step, the 2D manager's update and its begin, draw and end around the 2D drawing, and
// the current pack's three handlers. The 2D layer implements it and fills the 2D-layer entry
// of cAppModules; with the entry empty the frame makes none of these calls.
#pragma once

class iApp2DLayer {
public:
  virtual ~iApp2DLayer() = default;

  // cVostManager.
  virtual void ServerPostExec() = 0;
  virtual void update() = 0;
  virtual void begin() = 0;
  virtual void draw() = 0;
  virtual void end() = 0;

  // cVostPackManager's current pack: true when there is one and it is initialised.
  virtual bool isPackReady() = 0;
  virtual void packOnTick() = 0;
  virtual void packOnUpdate() = 0;
  virtual void packOnDraw() = 0;
};
