// course_song_list: the race music by music index, as the course table (a course's day and
// night songs) and the rival table (a rival's race song) give it; the race plays the entry's
// cue of the application's streamed-sound cue sheet at the start signal. An index outside the
// table names no cue.
#pragma once

#include <cstdint>

constexpr int32_t kCourseSongCount = 8;
extern const char* const course_song_list[kCourseSongCount];
