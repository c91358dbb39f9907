// seqAdvClipPlayer: the developer's demo-clip player. It lists the clips of
// "./data/ADVERTISE/CLIP_LIST.ini" (one category per clip, in byte order of their names; keys
// "course", "direction", "time", "weather", "mixfile", "car1", "car2", "car4", "car6", compared
// exactly), moves a cursor with the up and down bits (wrapping), plays the chosen clip with the
// decide bit as a child seqOutOfKontrol, and with escape (port 1) ends the clip, or itself when
// no clip plays. The list is shown on the debug-text overlay, the cursor's row marked ">".
// Deciding on an empty list, or on a clip whose course the course database lacks (course index
// 255), does nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class seqAdvClipPlayer : public cSequence {
public:
  static constexpr const char* kListPath = "./data/ADVERTISE/CLIP_LIST.ini";
  static constexpr const char* kFolder = "./data/ADVERTISE/";
  static constexpr int32_t kPHASE_SELECT = 1;
  static constexpr int32_t kPHASE_PLAY = 2;
  static constexpr uint32_t kNoCourse = 255;

  class cClipList {
  public:
    struct sClip {
      std::string strName;
      std::string strPath;
      uint32_t ulCourseCode = 0;
      std::map<int32_t, std::string> mapCarKey;  // slot index 0, 1, 3 or 5 -> rival key
    };

    // Empties the list and reads one clip per category of the file; false (an empty list) when
    // it cannot be loaded.
    bool initialize(const char* path);
    // The same over the bytes of a whole file (read as the file reader reads it).
    bool initializeFromMemory(const char* data, size_t size);
    const sClip& getClip(int32_t i) const { return vecClip[static_cast<size_t>(i)]; }
    int32_t getCount() const { return static_cast<int32_t>(vecClip.size()); }
    void destroy() { vecClip.clear(); }

    // The course code of the four values: index in bits 0..7, 15 in bits 16..19, bit 20 unless
    // "day", bit 24 unless "dry", bit 28 unless "forward".
    static uint32_t courseCode(uint32_t index, const char* direction, const char* time, const char* weather);

  private:
    bool readFrom(const class cSettingFile& file);
    std::vector<sClip> vecClip;
  };

  class cSelector : public tSelector<const cClipList::sClip> {
  public:
    // The list on the debug-text overlay, ">" on the cursor's row.
    int32_t putList(long x, long y, const char* title, bool active) const override;
  };

  seqAdvClipPlayer() = default;

  void initialize();
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onDraw(void* arg) override;
  void childTerminationHandler(long child, long result) override;

  // The demo sequence for the clip under the cursor; null when none can be made.
  class seqOutOfKontrol* makeDemo() const;

  cClipList clips;
  cSelector selector;
};
