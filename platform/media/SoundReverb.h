// The sound kit's reverb: the effect that the players' wet sends feed. A stereo network of
// damped feedback combs and all-pass filters after a short pre-delay; its preset chooses the
// room (the kit's effect slot 0, property 2). Its lines are made at construction.
#pragma once

#include <cstdint>
#include <vector>

namespace media {

class Reverb {
public:
  static constexpr int32_t kPresets = 8;

  Reverb();
  void setPreset(int32_t preset);
  int32_t preset() const { return preset_; }
  // Adds the reverb of the wet buses (n frames) to the output.
  void process(const float* wetLeft, const float* wetRight, float* left, float* right, int32_t n);
  // Empties the lines (a long silent input leaves them empty anyway).
  void clear();
  // Frames of silent input after which the lines hold nothing audible.
  int32_t tailFrames() const { return tailFrames_; }

  // One delay line.
  struct Line {
    std::vector<float> buffer;
    int32_t at = 0;
    float store = 0.0f;  // a comb's damping state
  };

private:
  Line combs_[2][4];
  Line allpasses_[2][2];
  Line predelay_;
  float feedback_ = 0.0f;
  float damp_ = 0.0f;
  float level_ = 0.0f;
  int32_t preset_ = 0;
  int32_t tailFrames_ = 0;
};

}  // namespace media
