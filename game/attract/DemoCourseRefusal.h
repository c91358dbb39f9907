// The attract loop's demo races (the replays of recorded races, the live views of the partner
// cabinet's race) on a course that cannot be raced (its road, centre path or record path could
// not be used: cCourse::isRaceable) are skipped rather than run on an empty road. The first
// demo that builds such a course says so in one line and the course is remembered for the run:
// a later pass skips it before building it, so that neither that line nor the course's own
// ERROR line comes again on each pass.
//
// Main thread only.
#pragma once

#include <cstdint>

class cRace;

namespace attract {

// Whether the demos found the course of `courseKey` (its course number, the key's low byte)
// unraceable in this run.
bool isRefusedDemoCourse(uint32_t courseKey);
// After `race` has built the course of `courseKey`: true when the course cannot be raced, which
// is then remembered, with one line naming it the first time. A course that is not the game's
// own (the tests' stand-ins) is raced.
bool refuseDemoCourse(const cRace& race, uint32_t courseKey);
// Forgets the courses found (the tests' fresh runs).
void forgetRefusedDemoCourses();

}  // namespace attract
