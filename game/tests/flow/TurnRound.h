// The road driver's sense of which way round the car goes, and how it turns the car round when
// it goes the wrong way: from the race trace's lines alone (a line a second of race time: the
// car's place on the ground and its course position), no frame needed, so that it is tried on
// the car's own simulation as well as on the program's window.
//
// A car found going the wrong way (two lines in a row with the course position falling: it
// spun at a wall, or turned back where the road was lost) is turned at full lock at a crawl.
// Each line then says how far the car has come round: the course position it gained over the
// ground it covered is the cosine of its heading to the road's way (1 along it, -1 against).
// The turn ends only on a line whose motion goes plainly the road's way, so that the road is
// handed back to the driver with the car already pointing along it; a line that only stops
// falling (the car across the road, halfway round) does not end it. The lock's side is the
// side the view shows more road on when the turn begins; it changes when the car stands (its
// nose held at a wall) or when its motion at the crawl stops turning (a wall on that side holds
// it on its line, sliding along), and only then: a car that turns comes round in the end.
#pragma once

#include <algorithm>
#include <cmath>

namespace roaddrive {

// The race trace's last line of the player: its second of race time, the car's place on the
// ground (x, z in metres), its course position (centre path points from the line) and speed
// (km/h); second -1 (and speed -1) before the race's first line.
struct TraceReading {
  int second = -1;
  float position = 0.0f;
  float speed = -1.0f;
  float x = 0.0f;
  float z = 0.0f;
};

// Course positions jump by most of a lap where the car crosses the line.
inline constexpr float kLapJump = 100.0f;

// Whether the car goes round the circuit the wrong way, from its course position a trace line
// (a second) after another: the position falls, or jumps up by most of a lap (the line crossed
// backwards). A fall by most of a lap is the line crossed forwards; a car standing still, or
// moving less than a metre, is not judged.
inline bool wentBackwards(float before, float after) {
  const float moved = after - before;
  if (moved > kLapJump) return true;
  if (moved < -kLapJump) return false;
  return moved < -1.0f;
}

// The data tree's courses lay their centre path points 2 m apart.
inline constexpr float kPointMetres = 2.0f;
// The crawl of a turn round (km/h): slow enough that a line (a second) turns the car by well
// under a quarter round at full lock, so that one line of the turn goes plainly the road's way.
inline constexpr float kTurnRoundKmh = 10.0f;
// The ground (metres) under which a line's car stood: its nose held at a wall or the roadside.
inline constexpr float kStandingMetres = 0.5f;
// The nose's angle to the road's way (radians, positive before it comes round to it) at which
// the turn ends: a little short of it, as the wheel takes a moment to come back and the car turns
// on meanwhile, and a little past it.
inline constexpr float kNoseAhead = 0.9f;
inline constexpr float kNoseAlong = 0.6f;
inline constexpr float kPi = 3.14159265f;
// A car at full lock whose motion turns less than this over a line (radians) is held on its
// line by a wall; after kHeldLines such lines the lock changes sides.
inline constexpr float kHeldTurn = 0.15f;
inline constexpr int kHeldLines = 2;
// The lines a turn is given to bring the car round.
inline constexpr int kTurnRoundLongest = 20;

class TurnRound {
public:
  // `way` is the way round the car is wanted to go: 1 the course's, -1 against it (a play that
  // drives the wrong way on purpose): a car found going the other way is turned round the same.
  explicit TurnRound(int way = 1) : way_(way < 0 ? -1 : 1) {}

  // A new trace line; `roomSide` is the side the view shows more road on now (-1 left, 1 right,
  // 0 not known), the lock of a turn that begins with this line.
  void line(const TraceReading& line, int roomSide) {
    // Against the course the positions are read negated: the wanted way is then the rising one.
    TraceReading reading = line;
    reading.position *= static_cast<float>(way_);
    if (!haveLast_) {
      last_ = reading;
      haveLast_ = true;
      return;
    }
    const float moved = reading.position - last_.position;
    const float ground = std::hypot(reading.x - last_.x, reading.z - last_.z);
    const bool backwards = wentBackwards(last_.position, reading.position);
    const bool acrossTheLine = std::fabs(moved) > kLapJump;
    const bool standing = ground < kStandingMetres;
    // The cosine of the line's motion to the road's way, and how far the motion turned since the
    // last line that moved (its direction on the ground).
    const float along =
        acrossTheLine || standing ? (backwards ? -1.0f : 1.0f) : std::clamp(moved * kPointMetres / ground, -1.0f, 1.0f);
    // A standing line tells neither (the next motion's turn is not known against one before it).
    float turned = 0.0f;
    bool rising = false, haveTurned = false;
    if (standing) {
      haveChord_ = false;
    } else {
      const float chord = std::atan2(reading.z - last_.z, reading.x - last_.x);
      haveTurned = haveChord_;
      if (haveChord_) turned = std::fabs(std::remainder(chord - chord_, 2.0f * kPi));
      chord_ = chord;
      haveChord_ = true;
      rising = along > lastAlong_;
      lastAlong_ = along;
    }
    last_ = reading;
    if (!turning_) {
      if (backwards) {
        ++backwardsLines_;
      } else if (moved != 0.0f) {
        backwardsLines_ = 0;
      }
      if (backwardsLines_ < 2) return;
      turning_ = true;
      ++turnArounds_;
      side_ = roomSide < 0 ? -1 : 1;
      standingLines_ = heldLines_ = turningLines_ = 0;
      return;
    }
    // A turn that has not brought the car round in kTurnRoundLongest lines is held where the
    // turn cannot work (at the road's edge): the road is handed back, whose following takes the
    // car to the road's middle, and a turn begun there has room on both sides.
    if (++turningLines_ >= kTurnRoundLongest) {
      turning_ = false;
      backwardsLines_ = 0;
      return;
    }
    // The line's motion is the mean of the second's headings; the nose has turned on by half
    // the line's turn since. So the nose's angle to the road's way is the motion's less that
    // half while the cosine rises (the car coming round to the road's way), the motion's and
    // that half more once it falls (the car past it). The turn ends with the nose about along.
    if (!backwards && !standing) {
      const float off = std::acos(along);
      const float nose = acrossTheLine ? 0.0f : rising ? off - turned / 2.0f : -(off + turned / 2.0f);
      if (nose >= -kNoseAlong && nose <= kNoseAhead) {
        turning_ = false;
        backwardsLines_ = 0;
        return;
      }
    }
    // Held at a wall, the lock changes sides: the car stands (its nose at the wall), or its
    // motion at the crawl does not turn (it slides along the wall on its line; a car still
    // braking from speed turns slowly and is given its time). A car whose motion turns keeps its
    // lock, however far it has still to come round.
    if (standing) {
      heldLines_ = 0;
      if (++standingLines_ >= 2) flip();
      return;
    }
    standingLines_ = 0;
    const bool held = haveTurned && turned < kHeldTurn && reading.speed <= kTurnRoundKmh + 8.0f;
    heldLines_ = held ? heldLines_ + 1 : 0;
    if (heldLines_ >= kHeldLines) flip();
  }

  bool turning() const { return turning_; }
  int way() const { return way_; }
  // The lock now: -1 left, 1 right.
  int side() const { return side_; }
  // How many times the car was found going the wrong way.
  int turnArounds() const { return turnArounds_; }

private:
  void flip() {
    side_ = -side_;
    standingLines_ = heldLines_ = 0;
  }

  int way_ = 1;
  TraceReading last_;  // the last line, its position read the wanted way
  bool haveLast_ = false;
  float chord_ = 0.0f;  // the last moving line's direction on the ground
  bool haveChord_ = false;
  float lastAlong_ = -1.0f;  // the last line's cosine to the road's way
  int backwardsLines_ = 0;
  bool turning_ = false;
  int side_ = 1;
  int standingLines_ = 0;
  int heldLines_ = 0;
  int turningLines_ = 0;  // the lines of the turn so far
  int turnArounds_ = 0;
};

}  // namespace roaddrive
