// iToneCourseModel: what the tone editor and its host call of the course model: the course's
// tone adjuster, and saving it to or loading it from the path-event file that the course
// record names for the current time of day and weather (true on success; a load replaces the
// adjuster and wraps its tracks into the course path's length). The course model implements it.
#pragma once

namespace SerialPathEvent {
class cToneAdjuster;
}

class iToneCourseModel {
public:
  virtual ~iToneCourseModel() = default;

  // Null when the course has none.
  virtual SerialPathEvent::cToneAdjuster* getToneAdjuster() = 0;
  virtual bool serializeToneAdjuster() const = 0;
  virtual bool deserializeToneAdjuster() = 0;
};
