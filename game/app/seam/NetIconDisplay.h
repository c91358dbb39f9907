// iNetIconDisplay: what the renderer debugger sets of the 2D layer's network icons (the screen
// object of the 2D layer manager that shows them): their display flag. The icon installs
// itself when the 2D layer manager makes it; until then get() is null and the debugger's
// switch changes nothing.
#pragma once

class iNetIconDisplay {
public:
  virtual ~iNetIconDisplay() = default;
  // Shows (true) or hides (false) the network icons.
  virtual void setDisplayFlag(bool display) = 0;

  static iNetIconDisplay* get() { return _pInstalled; }
  static void install(iNetIconDisplay* display) { _pInstalled = display; }

private:
  static inline iNetIconDisplay* _pInstalled = nullptr;
};
