// pelu::Animator: what an animation drives its bound elements through: one update at a frame,
// and whether the element is animated at all. The transform, model and camera animators of the
// full form and the transform and model animators of the compact form derive from it; an
// animation destroys its animators through it.
#pragma once

namespace pelu {

class Animator {
public:
  virtual void update(float frame) = 0;
  virtual bool hasAnim() const = 0;
  virtual ~Animator();
};

}  // namespace pelu
