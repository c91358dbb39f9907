// A recording stand-in of the car's combiners and parts textures behind iCarPartsSeam: the
// plate and sticker model names and files it is told, combiners that keep the sources they
// were combined with and answer with combined objects the test hands them (or fail on
// request), and a count of everything made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/seam/CarPartsSeam.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShadowingObject.h"

namespace carmodel_test {

class FakeCarPartsSeam : public iCarPartsSeam {
public:
  struct Combiner : iCarObjectCombiner {
    bool shadow = false;
    int32_t combines = 0;
    std::vector<sSource> combined;  // the sources of the last combine
    cCarObject object;
    cShadowModelObject shadowObject;
    bool succeeded = false;
  };

  // Stands in for the installed seam while it lives, then gives it back.
  FakeCarPartsSeam() : previous_(get()) { set(this); }
  ~FakeCarPartsSeam() override { set(previous_); }

  const char* getNumberPlateModelFileName() const override { return plateModel.c_str(); }
  const char* getMOTModelFileName() const override { return motModel.c_str(); }
  void addNumberPlateResource(cResourceList* list) const override {
    for (const std::string& f : plateFiles) list->addFile(f.c_str(), cResourceList::kTYPE_UNKNOWN);
  }
  void addMOTResource(cResourceList* list) const override {
    for (const std::string& f : motFiles) list->addFile(f.c_str(), cResourceList::kTYPE_UNKNOWN);
  }

  iCarObjectCombiner* createObjectCombiner() const override { return make(false); }
  iCarObjectCombiner* createShadowCombiner() const override { return make(true); }
  bool combineObject(iCarObjectCombiner* c, const tShaderOptions*, iTextureCombiner*) const override {
    return combine(c, false);
  }
  cCarObject* getCombinedObject(iCarObjectCombiner* c) const override {
    auto* f = static_cast<Combiner*>(c);
    return f->succeeded && !f->shadow ? &f->object : nullptr;
  }
  bool combineShadow(iCarObjectCombiner* c, const tShaderOptions*) const override { return combine(c, true); }
  cShadowModelObject* getCombinedShadowObject(iCarObjectCombiner* c) const override {
    auto* f = static_cast<Combiner*>(c);
    return f->succeeded && f->shadow ? &f->shadowObject : nullptr;
  }

  std::string plateModel = "/NUMBER_PLATE/LicensePlate.zfo";
  std::string motModel = "/MOT/MOT.zfo";
  std::vector<std::string> plateFiles, motFiles;
  // Combines fail from this many on (counted over both kinds); -1 never.
  int32_t failFrom = -1;
  // Loaded into each combined object (null: left empty).
  _sSerial::_sSceneDatabase* combinedModel = nullptr;
  mutable std::vector<Combiner*> made;
  mutable int32_t combines = 0;

private:
  iCarPartsSeam* previous_ = nullptr;
  Combiner* make(bool shadow) const {
    auto* c = new Combiner;
    c->shadow = shadow;
    made.push_back(c);
    return c;
  }
  bool combine(iCarObjectCombiner* c, bool shadow) const {
    auto* f = static_cast<Combiner*>(c);
    EXPECT_EQ(f->shadow, shadow);
    ++f->combines;
    f->combined = f->sources;
    f->succeeded = failFrom < 0 || combines < failFrom;
    ++combines;
    if (f->succeeded && combinedModel != nullptr && !shadow && !f->object.isLoaded()) f->object.load(combinedModel, nullptr);
    return f->succeeded;
  }
};

// Takes the installed seam away while it lives, for the branches without one, then gives it
// back.
class NoCarPartsSeam {
public:
  NoCarPartsSeam() : previous_(iCarPartsSeam::get()) { iCarPartsSeam::set(nullptr); }
  ~NoCarPartsSeam() { iCarPartsSeam::set(previous_); }
  NoCarPartsSeam(const NoCarPartsSeam&) = delete;
  NoCarPartsSeam& operator=(const NoCarPartsSeam&) = delete;

private:
  iCarPartsSeam* previous_;
};

}  // namespace carmodel_test
