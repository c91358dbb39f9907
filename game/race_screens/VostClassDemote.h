// cVostClassDemote: the demotion overlay "Zcla410_class_demote_n_R8" with the demotion
// message. It loads the class-title pictures of the old and the new class letter through the
// loading service, stepped by its owner once a frame, and puts them into its data instance
// (virtual ids 0 and 2 the old title, 1 and 3 the new) before it starts.
//
// A raw effect, created hidden. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/screens2d/VostEffect.h"

class cResourceList;
class cResourceStorage;

class cVostClassDemote : public cRawVostEffect {
public:
  static constexpr size_t kTextSize = 64;
  static constexpr unsigned long kLoadBudgetMs = 10;

  cVostClassDemote();
  // The title storage destroyed and freed first.
  ~cVostClassDemote() override;

  void open();
  void close();
  // UV keys 3 and 4 the old and the new sub-level, FiT key 0 the message of the new class;
  // both patterns 0 and no text for an old level outside 1 to 16.
  void setClass(long oldLevel);
  // Starts the class-title load of the demotion from the level; false (nothing done) while a
  // storage exists.
  bool startLoadResource(long oldLevel);
  void updateLoadResource();
  bool isCompletedLoad() const;
  // The titles into the data instance, then the screen started hidden on branch 0. An old
  // level outside 1 to 16 has no title: nothing is replaced and the screen starts hidden.
  void initAndSet(VelkDataInst* data, long oldLevel);

  // The path of the class title of the level's letter ("" for none).
  static std::string titlePath(long level);
  // The titles a demotion from the level loads, in load order: the new letter's first when the
  // demotion crosses a letter border, then the old one's.
  static void titleList(long oldLevel, cResourceList& list);

  cResourceStorage* pStorage = nullptr;
};
