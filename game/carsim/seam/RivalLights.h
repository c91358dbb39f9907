// iRivalLights: what the player car asks of the computer rival's program for the story
// counters: whether the rival is on its scripted run without lights. The rival's program
// implements it next to its car program base; the player car finds it on the other actor's
// program and asks nothing of any other kind of opponent.
#pragma once

class iRivalLights {
public:
  virtual ~iRivalLights() = default;
  virtual bool isLightsOff() const = 0;
};
