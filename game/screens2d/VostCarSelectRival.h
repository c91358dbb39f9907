// cVostCarSelectRival: the faces of the story characters who drive the car type under the car
// select's cursor, with a caption naming each as its driver.
#pragma once

#include <cstdint>

class cVostEffect;

class cVostCarSelectRival {
public:
  cVostCarSelectRival();
  virtual ~cVostCarSelectRival();
  cVostCarSelectRival(const cVostCarSelectRival&) = delete;
  cVostCarSelectRival& operator=(const cVostCarSelectRival&) = delete;

  void start(int32_t carIndex);
  void calc(int32_t carIndex) { faceStep(carIndex, false); }
  void decide() { faceStep(slCarIndex, true); }

  // The caption of a driver (UTF-8, the cabinet's language); "" for none.
  static void caption(int32_t carIndex, bool second, char* out, uint32_t size);

  cVostEffect* pEffect = nullptr;
  int32_t slFaces = 0;  // 0 none, 1 the first face, 2 the second
  int32_t slCarIndex = -1;

private:
  void faceStep(int32_t carIndex, bool decided);
};
