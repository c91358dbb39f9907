// The data tree's reference car (tools/mkscenedb's car, plate and car-extras writers, two
// colours) built whole by a car model from a storage of the files the tree holds, on the
// renderer set up whole in a small window, the camera looking at it from its left side.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "game/carmodel/CarModel.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/carmodel/CarFrameFixture.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "game/tests/renderer/LoadingServices.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/CarExtrasDatabase.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/PlateTexts.h"

namespace carmodel_test {

// Builds up in strict order: the base fixture first, then the files on disk, the services, the car
// database, the camera, and last the storage and the model made from it. Later steps rest on
// earlier ones: the resource list is cut down to files that exist, so the tree has to be written
// before it. Tests find the finished car in model_ and the means to load more in storage_ and
// services_.
class TreeCarFixture : public CarFrameFixture {
protected:
  static const std::vector<mkscenedb::CarColour>& colours() {
    static const std::vector<mkscenedb::CarColour> kColours = {{"Frost White", 0xF0F0EC}, {"Ember Red", 0xB41418}};
    return kColours;
  }

  void SetUp() override {
    CarFrameFixture::SetUp();
    // With made_ false nothing below runs, so db_ and model_ stay null; TearDown still runs and
    // therefore tests db_ before using it.
    if (!made_) return;
    ASSERT_TRUE(mkscenedb::writeCarTree("data/CAR", "ARV_KITE", "BRN_HOUND"));
    ASSERT_TRUE(mkscenedb::writePlateFiles("data/CAR", mkscenedb::plateTexts()));
    ASSERT_TRUE(mkscenedb::writeCarExtras("data/CAR", colours(), {}));
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    db_ = makeReferenceCarDB();
    cCarData& car = db_->carLists[0][0];
    for (const mkscenedb::CarColour& c : colours()) {
      auto colour = std::make_unique<cCarColor>();
      colour->pszName = tablevalue::copyText(c.name.c_str());
      car.colors.push_back(std::move(colour));
    }
    // The count is held apart from the list, so both must change together; here it is 2.
    car.nColorCount = static_cast<int32_t>(colours().size());
    camera_.vPosition = {7.0f, 0.7f, 0.0f};
    camera_.vInterest = {0.0f, 0.6f, 0.0f};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {-1, 0, 0};
    camera_.setLookAt();
    camera_.setPerspective(0.8f, static_cast<float>(windowWidth()) / windowHeight(), 0.5f, 100.0f);
    cResourceList wanted, present;
    cCarModel::createResourceList(&spec_, true, true, true, true, false, &wanted);
    // The wanted list can name files the tree does not hold. Just the existing ones go on, with
    // their types, to the storage.
    for (unsigned long i = 0; i < wanted.getResourceNumber(); ++i) {
      if (std::filesystem::exists(wanted.getResourceName(i))) {
        present.addFile(wanted.getResourceName(i), wanted.getResourceType(i));
      }
    }
    storage_.initialize(&present);
    // Nothing waits between this call and the check below, so the load must be complete when it
    // returns.
    storage_.load(true);
    ASSERT_TRUE(storage_.isCompletedLoad());
    model_ = std::make_unique<cCarModel>(&spec_);
    model_->create(0, 0, true, false, true, &storage_, nullptr, 0, false);
    ASSERT_TRUE(model_->isCompletedLoading());
    ASSERT_FALSE(model_->bodyObjects.empty());
  }
  // The model goes before the storage it was created from, and the database is unpublished before
  // it is freed.
  void TearDown() override {
    model_.reset();
    storage_.destroy();
    if (db_ != nullptr) db_->unpublish();
    db_.reset();
    services_.stop();
    RendererFixture::TearDown();
  }

  cCarSpec spec_ = referenceCarSpec();
  renderer_test::LoadingServices services_;
  std::unique_ptr<TreeCarDB> db_;
  cResourceStorage storage_;
  std::unique_ptr<cCarModel> model_;
};

}  // namespace carmodel_test
