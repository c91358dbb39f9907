// The car model without a display: what create queues, how the queue runs (one command per
// frame while loading, all once loaded, a full queue drained by its poster), the file list a
// car's record asks for, and the car the build makes of a fixture car's files: the hinge and
// the effect anchors, aero shapes by the record's flags, event stickers, the team sticker,
// colours and painting, the muffler, and the size ratios against the reference car.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/system/System.h"
#include "game/app/AppModules.h"
#include "game/app/RaceModules.h"
#include "game/carmodel/ApproximateShadow.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/CarTireModel.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/ProjectionLight.h"
#include "game/tests/carmodel/CarBuilderFixture.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "game/util/CommandQueue.h"

namespace {

using mkscenedb::CarPart;
using ids = std::vector<uint32_t>;

// These short names let an expected queue be written as one row of ids, which the tests compare
// with the ulType values that drain() reads back. Two lists are equal when ids, order and repeats
// all agree, so a build step that moves or runs twice shows up as a mismatch.
constexpr uint32_t kWait = cCarModel::kCOMMAND_ID_WAIT_FOR_LOADED_RESOURCE;
constexpr uint32_t kPlate = cCarModel::kCOMMAND_ID_CREATE_NUMBER_PLATE_TEXTURE;
constexpr uint32_t kMot = cCarModel::kCOMMAND_ID_CREATE_MOT_TEXTURE;
constexpr uint32_t kTeam = cCarModel::kCOMMAND_ID_CREATE_USER_TEAM_STICKER_RESOURCE;
constexpr uint32_t kParts = cCarModel::kCOMMAND_ID_CREATE_PARTS_OBJECT;
constexpr uint32_t kSub = cCarModel::kCOMMAND_ID_CREATE_SUB_OBJECT;
constexpr uint32_t kColour = cCarModel::kCOMMAND_ID_CREATE_COLOR_MATERIAL;
constexpr uint32_t kPaint = cCarModel::kCOMMAND_ID_PAINT_COLOR;
constexpr uint32_t kSort = cCarModel::kCOMMAND_ID_SET_BASE_SORT_GROUP;
constexpr uint32_t kShapes = cCarModel::kCOMMAND_ID_CACHE_ALL_RESOURCE_SHAPES;
constexpr uint32_t kState = cCarModel::kCOMMAND_ID_SET_LOADING_STATE;

// The fixture car: a body with the lamp hinge (60 degrees) and a muffler anchor, the lamp pod,
// the aero set, the event sticker body, a custom muffler, the driver and the tyre; three
// colours (the second dark), two stickers of the parts makers, the shared models, and a
// second maker's car of other sizes.
class CarModelTest : public carmodel_test::CarBuilderFixture {
protected:
  // The id is maker << 8 | car, so 0x0100 is car 0 of maker 1. It has to agree with the place
  // SetUp gives the record, carLists[1][0].
  static constexpr uint16_t kOtherCar = 0x0100;

  std::vector<std::string> knownShaders() const override {
    return {"carDSC1GF", "carDF", "glass", "lamp", "carAddV", "lightCone", "shadowMap", "shadow"};
  }

  // SetUp fills the database alone; writeCar puts the files on disk. The split lets a test check
  // names and queue contents without files, or replace one file before the build. The base SetUp
  // runs first because the calls below add to the first car it provides.
  void SetUp() override {
    CarBuilderFixture::SetUp();
    addPart(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body");
    addPart(0x5001, 0, "lamp_pod");
    addPart(0x8880, 0, "aero");
    addPart(0x9B01, 0, "event_sticker");
    addPart(0x7C03, 0, "muffler");
    addPart(0xA501, 0, "driver");
    addPart(0x0101, 0, "tire");
    // An entry with an empty name stands for a part that has no file. The list tests use it to
    // check that the walk skips such a part together with the entry after it, and that the end
    // mark is not skipped that way.
    addPart(0x8400, 0, "");
    // fullSpec() names this set instead of its two members, so the muffler and the driver reach
    // the built car by set expansion alone.
    addSet(0xFE02, {0x7C03, 0xA501});
    for (const char* name : {"white", "red", "black"}) {
      auto c = std::make_unique<cCarColor>();
      c->pszName = tablevalue::copyText(name);
      // Colour 1 is the one dark colour here. The sticker tests rely on that index: colour 0 leads
      // to the _W__tz sheets, colour 1 to the _B__tz sheets.
      c->ulValue4 = std::string(name) == "red" ? cCarModel::kCOLOR_FLAG_DARK : 0;
      car().colors.push_back(std::move(c));
    }
    // The count is stored apart from the list and has to match the three entries pushed above; a
    // later test raises it to 10 to see which of the two wins.
    car().nColorCount = 3;
    // These are the reference car's sizes. The values used by RatiosAgainstTheReferenceCar are
    // entries 4 and 5 (1.0 + 1.0), 6 and 7 (2.0 + 2.0) and 8 and 9 (0.3 and 0.4); changing one
    // means working out that test's numbers again.
    car().pSoftParam.reset(new float[cCarData::kSoftParamCount]{0.7f, 0.7f, 1.2f, 1.2f, 1.0f, 1.0f, 2.0f, 2.0f, 0.3f, 0.4f});
    // The second maker's car: its sizes only.
    db_.nMakerCount = 2;
    // Both counts are set anew, while the list below is appended. The new car lands at carLists[1]
    // because the base fixture has supplied one list already.
    db_.carCounts = {1, 1};
    db_.carLists.emplace_back(new cCarData[1]);
    db_.carLists[1][0].pszCode = tablevalue::copyText("OTHER");
    db_.carLists[1][0].pDefaultSpec->nCarID = kOtherCar;
    db_.carLists[1][0].pSoftParam.reset(
        new float[cCarData::kSoftParamCount]{0.7f, 0.7f, 1.2f, 1.2f, 1.5f, 1.5f, 3.0f, 2.0f, 0.5f, 0.3f});
    // Parts makers: two with a sticker name, one without, and a later maker repeating id 101.
    db_.nPartsMakerCount = 4;
    // Four makers cover the lookup's cases: 100 gives VTW, 102 finds a maker without a name and so
    // gives no file, and 101 occurs twice, so that a search running past the first match would
    // return LATE instead of KST.
    db_.pPartsMakers.reset(new cPartsMaker[4]);
    const char* texts[4] = {"VTW", "", "KST", "LATE"};
    const int32_t stickerIds[4] = {100, 102, 101, 101};
    for (int i = 0; i < 4; ++i) {
      db_.pPartsMakers[static_cast<size_t>(i)].pszText = tablevalue::copyText(texts[i]);
      db_.pPartsMakers[static_cast<size_t>(i)].slValue4 = stickerIds[i];
    }
  }

  // Every file of the fixture car (sticker 102 has no file: its slot shows the default).
  void writeCar() {
    // The 60 in the first locator is the hinge's opening angle in degrees, which the build hands
    // back in radians as retracLightMaxAngle. The locator also joins the body 0x4101 to the lamp
    // pod 0x5001. The second locator is the one effect anchor of this car.
    writePart(part(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body",
                   {{"Locator_RetracL", {0x4101, 0x5001, 0, 60}, {0, 1, 1}},
                    {"Locator_Muffler_Effect_L", {0x4101, 0x7CFF, 0, 0}, {0.5f, 0.3f, -2}}}));
    writePart(part(0x5001, 0, "lamp_pod"));
    // The three shape endings are what the option flags act on: _Fr_ goes with bit 0, _Si_ with
    // bit 1 and _Rr_ with bit 2.
    CarPart aero = part(0x8880, 0, "aero", {}, {"aero_Fr_Shape", "aero_Si_Shape", "aero_Rr_Shape"});
    for (auto& header : aero.headers) {
      header.boxes[0].material = "teamST";
      // The dummy's name marks the texture that the team sticker takes the place of. With another
      // name here the replacement would find nothing and its test would count zero.
      header.boxes[0].texture = cCarModel::s_szTeamStickerDummyName;
      header.boxes[0].textureSize = 4;
    }
    writePart(aero);
    CarPart sticker = part(0x9B01, 0, "event_sticker", {}, {"ev_00_Shape", "ev_01_Shape", "ev_02_Shape", "ev_03_Shape"});
    const char* states[4] = {"cmn_eventST_A", "cmn_eventST_B", "cmn_eventST_C", "cmn_eventST_D"};
    for (size_t k = 0; k < 4; ++k) {
      // Letters A to D go with slots 0 to 3, as do the shape endings _00 to _03. A slot is
      // therefore checked twice, by its material's texture and by its shape's hide flag.
      sticker.headers[k].boxes[0].material = states[k];
      sticker.headers[k].boxes[0].texture = "sticker_blank";
      sticker.headers[k].boxes[0].textureSize = 4;
    }
    writePart(sticker);
    writePart(part(0x7C03, 0, "muffler"));
    writePart(part(0xA501, 0, "driver"));
    // The tyre's file is named for its front-left wheel, not for the part, so the name is passed
    // explicitly. The list test expects exactly this file name.
    writePart(part(0x0101, 0, "tire"), "tire_FL.zfo");
    // The colours: the body's material in each colour.
    for (const char* name : {"white", "red", "black"}) writeModel("COLOR/" + std::string(name) + ".zfo", "body_mat", "");
    // Sticker scenes, both shades, for 100 (VTW) and 101 (KST).
    for (const char* name : {"VTW", "KST"}) {
      // Both shades are written because a storage loaded with all colours holds both, and changing
      // the colour later switches between them without loading anything.
      for (const char* shade : {"_W__tz", "_B__tz"}) {
        const std::string file = std::string("cmn_eventST_") + name + shade;
        // The texture carries the file's name, so each sheet can be told apart by name as well as
        // by pointer.
        writeModel("EVENT_STICKER/" + file + ".zfo", "st", file);
      }
    }
    writeModel("LIGHT/LightMapBlue.zfo", "map", "LightMapBlue");
    writeModel("LIGHT/LightMapYellow.zfo", "map", "LightMapYellow");
    for (const char* f : {"CarShadow.zfo", "MirroredCar.zfo", "SpecularCar.zfo"}) {
      _sSerial::_sSceneDatabase* db = mkscenedb::makeLightModel(std::filesystem::path(f).stem().c_str(), 0x80000000u);
      writeDatabase(db, dir_.path() + "/" + f);
      // The database is needed just until it is on disk. Dropping the reference here keeps the
      // loop from leaving one behind per file.
      db->unlink();
    }
  }
  // A model below the data root of one box of material (and texture, "" for none).
  void writeModel(const std::string& file, const std::string& material, const std::string& texture) {
    CarPart p = part(0x4101, 0, std::filesystem::path(file).stem().string());
    // A colour scene takes effect through its material name: it has to be the body_mat of the body
    // part, since painting swaps the body's state for the state of the same name.
    p.headers[0].boxes[0].material = material;
    p.headers[0].boxes[0].texture = texture;
    p.headers[0].boxes[0].textureSize = texture.empty() ? 0 : 4;
    _sSerial::_sSceneDatabase* db = mkscenedb::makeCarPart(p, 1.0f);
    writeDatabase(db, dir_.path() + "/" + file);
    db->unlink();
  }

  // The record that most tests build from. Tests that need another colour, flag or id change their
  // own copy. The model keeps a pointer to the record it is given, so that record has to outlive
  // the model.
  cCarSpec fullSpec() const {
    cCarSpec s = spec({0x4101, 0x5001, 0x8880, 0x9B01, 0xFE02, 0x0101});
    s.nColorIdx = 0;
    s.OptionFlags = 0x0010 | 0x0001;  // a sticker shown, the front aero part
    // Slots 0 and 2 have sheets, slot 1 names the maker without a sticker, and slot 3 is left as
    // spec() made it, which the sticker tests treat as empty. One record thus covers a found, a
    // missing and an unused sticker.
    s.EvStickerID[0] = 100;
    s.EvStickerID[1] = 102;
    s.EvStickerID[2] = 101;
    return s;
  }

  // The queued command ids, oldest first (the queue is emptied).
  static ids drain(cCarModel& model) {
    ids out;
    cCommandQueue::sCommand c{};
    // getCommand reads the oldest entry without taking it out, so removeCommand has to follow or
    // the loop would not end. A model without a queue gives an empty list. The commands are
    // dropped, not run, so the model stays in its loading state.
    while (model.commandQueue != nullptr && model.commandQueue->getCommand(c)) {
      out.push_back(c.ulType);
      model.commandQueue->removeCommand();
    }
    return out;
  }

  // Finds the first model whose name ends in the footer and reports its hide flag. Comparing the
  // end alone lets one helper serve ev_00_Shape and aero_Fr_Shape alike; a model without a name
  // counts as an empty one and is passed over.
  static bool hidden(const cCarObject* object, const std::string& footer) {
    for (_sModel* model : object->getModels()) {
      const std::string name = model->getName() != nullptr ? model->getName() : "";
      if (name.size() >= footer.size() && name.compare(name.size() - footer.size(), footer.size(), footer) == 0) {
        return (model->getFlags() & _sModel::kFLAG_HIDE) != 0;
      }
    }
    // A missing shape has to fail the test by itself: the false returned below would otherwise
    // look like a visible shape and satisfy an EXPECT_FALSE.
    ADD_FAILURE() << "no model ending " << footer;
    return false;
  }
  // Looks among the materials the object shows at present, not those it was loaded with, so a
  // repaint or a new sticker is visible here. The set is ordered by address; if two states shared
  // a name, either could be returned. Null means no state has that name.
  static _sSerial::_sState* stateNamed(const cCarObject* object, const char* name) {
    std::set<_sSerial::_sState*> states;
    object->enumCurrentMaterial(states);
    for (_sSerial::_sState* s : states) {
      if (std::string(s->getName()) == name) return s;
    }
    return nullptr;
  }
  // Runs the real list builder and cuts the data root off each name, so expected sets can be
  // written as short paths. Collecting into a set means that order and repeated names are not
  // compared.
  std::set<std::string> listed(const cCarSpec& s, bool paint, bool all, bool specParts, bool extra, bool defaults) {
    cResourceList list;
    cCarModel::createResourceList(&s, paint, all, specParts, extra, defaults, &list);
    std::set<std::string> out;
    for (unsigned long i = 0; i < list.getResourceNumber(); ++i) {
      std::string name = list.getResourceName(i);
      // rfind with position 0 tests for a prefix. It is an EXPECT because an ASSERT returns
      // without a value and would not compile in a function that returns a set.
      EXPECT_EQ(name.rfind(dir_.path(), 0), 0u) << name;
      out.insert(name.substr(dir_.path().size()));
    }
    return out;
  }
};

// ---- the queue ----

struct CreateCase {
  const char* name;
  // externalComplete hands in the fixture's loaded storage, and sticker a texture for the team
  // sticker. Both change which commands are queued, not merely their arguments.
  bool paint, allColors, externalComplete, sticker;
  unsigned short sortGroup;
  bool cacheShapes;
  ids expected;
};

// Each row switches on one or two options, so a difference from the bare row can be put down to
// them. The storage is loaded beforehand because one row needs a storage that is already complete.
TEST_F(CarModelTest, CreateQueuesTheBuildInOrder) {
  writeCar();
  loadStorage();
  _sSerial::_sTexture sticker;
  // The rows show what adds a step: the wait falls away with a complete storage, paint alone makes
  // one colour and paints it, all colours makes three, and sort group 0 queues no sort command.
  // The loading state command closes each row, so completion can't be reported before the rest has
  // run.
  const CreateCase cases[] = {
      {"bare", false, false, false, false, 0, false, {kWait, kPlate, kMot, kParts, kSub, kState}},
      {"paint", true, false, false, false, 0, false, {kWait, kPlate, kMot, kParts, kSub, kColour, kPaint, kState}},
      {"all colours", false, true, false, false, 0, false, {kWait, kPlate, kMot, kParts, kSub, kColour, kColour, kColour, kState}},
      {"all and paint", true, true, false, false, 0, false,
       {kWait, kPlate, kMot, kParts, kSub, kColour, kColour, kColour, kPaint, kState}},
      {"complete storage", false, false, true, false, 0, false, {kPlate, kMot, kParts, kSub, kState}},
      {"sticker", false, false, false, true, 0, false, {kWait, kPlate, kMot, kTeam, kParts, kSub, kState}},
      {"sort group", false, false, false, false, 7, false, {kWait, kPlate, kMot, kParts, kSub, kSort, kState}},
      {"shapes", false, false, false, false, 0, true, {kWait, kPlate, kMot, kParts, kSub, kShapes, kState}},
  };
  const cCarSpec s = fullSpec();
  for (const CreateCase& c : cases) {
    SCOPED_TRACE(c.name);
    cCarModel model(&s);
    // loadNow is false, because otherwise create would run the queue itself and leave nothing to
    // read.
    model.create(0, 0, c.paint, c.allColors, false, c.externalComplete ? &storage_ : nullptr, c.sticker ? &sticker : nullptr,
                 c.sortGroup, c.cacheShapes);
    EXPECT_EQ(model.loadingState, cCarModel::kLOADING_STATE_ID_LOADING);
    EXPECT_FALSE(model.isCompletedLoading());
    // Checked before the drain along with the loading state: create has queued the work but run
    // none of it, even when the storage is already loaded.
    EXPECT_EQ(model.externalStorage, c.externalComplete);
    EXPECT_EQ(drain(model), c.expected);
  }
}

TEST_F(CarModelTest, ACarMissingFromTheDatabaseQueuesNoColours) {
  cCarSpec s = fullSpec();
  // Maker 5 does not exist in a database of two makers, so the lookup finds no record. All colours
  // are asked for below, yet with no record there is no colour count and no colour command is
  // queued.
  s.nCarID = 0x0577;
  cCarModel model(&s);
  model.create(0, 0, false, true, false, nullptr, nullptr, 0, false);
  EXPECT_EQ(drain(model), (ids{kWait, kPlate, kMot, kParts, kSub, kState}));
  // No record: the ratios and the clearance keep their defaults.
  EXPECT_FLOAT_EQ(model.widthRatio, 1.0f);
  EXPECT_FLOAT_EQ(model.lengthRatio, 1.0f);
  EXPECT_FLOAT_EQ(model.shadowHeight, 0.5f);
}

TEST_F(CarModelTest, WhileLoadingOneCommandRunsPerUpdateAndCompletionComesLast) {
  writeCar();
  loadStorage();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  model.create(0, 0, true, true, false, &storage_, nullptr, 3, false);
  unsigned long left = model.getUnprocessedCommandNumber();
  // The ten are plate, inspection sticker, parts, sub-objects, three colours, paint, sort group
  // and loading state. There is no wait, because the storage is complete.
  ASSERT_EQ(left, 10u);
  int updates = 0;
  while (left != 0) {
    // Completion is tested before each update, including the one that runs the tenth command. That
    // last command is what changes the state, so a model with even one step left still reports
    // that it is loading.
    EXPECT_FALSE(model.isCompletedLoading()) << "after " << updates << " updates";
    model.update(nullptr, false);
    ++updates;
    const unsigned long now = model.getUnprocessedCommandNumber();
    EXPECT_EQ(now, left - 1);
    left = now;
  }
  EXPECT_EQ(updates, 10);
  EXPECT_TRUE(model.isCompletedLoading());
  EXPECT_EQ(model.baseSortGroup, 3u);
}

TEST_F(CarModelTest, LoadNowFinishesInCreate) {
  writeCar();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  // With loadNow and no storage passed in, the model makes its own, waits for the files and runs
  // its whole queue before create returns. No update is needed afterwards.
  model.create(0, 0, true, false, true, nullptr, nullptr, 0, false);
  EXPECT_EQ(model.getUnprocessedCommandNumber(), 0u);
  EXPECT_TRUE(model.isCompletedLoading());
  EXPECT_FALSE(model.externalStorage);
  ASSERT_NE(model.storage, nullptr);
  EXPECT_TRUE(model.storage->isCompletedLoad());
  EXPECT_FALSE(model.bodyObjects.empty());
}

TEST_F(CarModelTest, TheNinetySeventhPostRunsQueuedCommandsFirst) {
  writeCar();
  loadStorage();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  model.create(0, 0, false, false, false, &storage_, nullptr, 0, false);
  // Five commands are queued here: plate, inspection sticker, parts, sub-objects and loading
  // state. The loop below starts from this count, so it fills exactly the room that is left.
  const unsigned long built = model.getUnprocessedCommandNumber();
  // Fill the queue with markers, each carrying its number.
  for (unsigned long i = built; i < cCarModel::kCommandQueueSize; ++i) {
    model.postCommand(cCarModel::kCOMMAND_ID_MAX, i, 0);
  }
  ASSERT_EQ(model.getUnprocessedCommandNumber(), cCarModel::kCommandQueueSize);
  // The queue is full, so this post has to run the oldest command, the number plate, before it can
  // store its own. The count stays at the limit: one out, one in.
  model.postCommand(cCarModel::kCOMMAND_ID_MAX, 1000, 0);
  EXPECT_EQ(model.getUnprocessedCommandNumber(), cCarModel::kCommandQueueSize);
  cCommandQueue::sCommand oldest{}, newest{};
  ASSERT_TRUE(model.commandQueue->getCommand(oldest));
  ASSERT_TRUE(model.commandQueue->getLastCommand(newest));
  // Exactly one command (the oldest, the first build step) ran to make room; nothing was lost.
  EXPECT_EQ(oldest.ulType, kMot);
  EXPECT_EQ(newest.ulParam, 1000u);
  ids rest = drain(model);
  EXPECT_EQ(rest.size(), cCarModel::kCommandQueueSize);
}

TEST_F(CarModelTest, PaintAfterCompletionAppliesInTheSameUpdate) {
  writeCar();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  model.create(0, 0, true, true, true, nullptr, nullptr, 0, false);
  ASSERT_TRUE(model.isCompletedLoading());
  ASSERT_EQ(model.colorMaterials.size(), 3u);
  cCarObject* body = model.findByCategory(0x4100);
  ASSERT_NE(body, nullptr);
  // This is the red material made from COLOR/red.zfo. The ASSERT below matters: with a null
  // pointer the later comparisons could pass for a body that has lost its material.
  _sSerial::_sState* red = model.colorMaterials[1]->getState("body_mat");
  ASSERT_NE(red, nullptr);
  // The car was built in colour 0, so red must not be on the body yet; without this the repaint
  // below would prove nothing.
  EXPECT_NE(stateNamed(body, "body_mat"), red);
  model.postCommand(cCarModel::kCOMMAND_ID_PAINT_COLOR, 1, 0);
  cCarState state = carmodel_test::referenceCarPose(0.0f);
  // Once loaded, the model runs what is queued within one update, so the new paint shows in the
  // same frame as the pose passed in.
  model.update(&state, true);
  EXPECT_EQ(model.getUnprocessedCommandNumber(), 0u);
  EXPECT_EQ(stateNamed(body, "body_mat"), red);
  // A colour without a material leaves the paint as it is.
  model.onPaintColor(7);
  EXPECT_EQ(stateNamed(body, "body_mat"), red);
}

TEST_F(CarModelTest, CommandNames) {
  EXPECT_STREQ(cCarModel::getCommandName(cCarModel::kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL),
               "kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL");
  EXPECT_STREQ(cCarModel::getCommandName(cCarModel::kCOMMAND_ID_SET_SHADOW_MAP_INDEX), "kCOMMAND_ID_SET_SHADOW_MAP_INDEX");
  // 18 is the end value of the command list and has a name of its own. 99 lies beyond it and -1
  // below the list; both have to reach the fallback rather than index outside the table.
  EXPECT_STREQ(cCarModel::getCommandName(static_cast<cCarModel::COMMAND_ID>(18)), "kCOMMAND_ID_MAX");
  EXPECT_STREQ(cCarModel::getCommandName(static_cast<cCarModel::COMMAND_ID>(99)), "UNKNOWN");
  EXPECT_STREQ(cCarModel::getCommandName(static_cast<cCarModel::COMMAND_ID>(-1)), "UNKNOWN");
}

TEST_F(CarModelTest, WithoutAQueuePostsStoreNothingAndDestroyRunsTwice) {
  writeCar();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  // Before create there is no queue. The post is dropped, the update below does nothing, and
  // processCommand returns true, as there is no work left to wait for.
  model.postCommand(cCarModel::kCOMMAND_ID_PAINT_COLOR, 0, 0);
  EXPECT_EQ(model.getUnprocessedCommandNumber(), 0u);
  model.update(nullptr, false);
  EXPECT_TRUE(model.processCommand());
  model.create(0, 1, true, true, true, nullptr, nullptr, 0, false);
  EXPECT_EQ(model.shadowMapIndex, 1u);
  EXPECT_NE(model.approximateShadow, nullptr);
  // The first destroy frees the model's own storage and what was built from it, and clears the
  // pointers and lists. That is what makes the second call harmless and turns a later post into
  // one without a queue again.
  model.destroy();
  EXPECT_EQ(model.storage, nullptr);
  EXPECT_EQ(model.approximateShadow, nullptr);
  EXPECT_TRUE(model.bodyObjects.empty());
  EXPECT_TRUE(model.colorMaterials.empty());
  model.destroy();
  model.postCommand(cCarModel::kCOMMAND_ID_PAINT_COLOR, 0, 0);
  EXPECT_EQ(model.getUnprocessedCommandNumber(), 0u);
}

TEST_F(CarModelTest, AnExternalStorageIsNeverFreed) {
  writeCar();
  loadStorage();
  const cCarSpec s = fullSpec();
  {
    // The inner scope ends the model's life while the storage lives on. If the destructor freed a
    // storage it had been given, the two checks after the scope would fail.
    cCarModel model(&s);
    model.create(0, 0, true, false, true, &storage_, nullptr, 0, false);
    EXPECT_TRUE(model.isCompletedLoading());
  }
  EXPECT_TRUE(storage_.isCompletedLoad());
  EXPECT_NE(storage_.getSceneDatabase((carDir() + "/body.zfo").c_str()), nullptr);
}

// ---- the file list ----

struct ListCase {
  // A row names the builder's five switches, the record's colour and the complete set expected.
  // Paths are relative to the data root, as listed() returns them.
  const char* name;
  bool paint, all, specParts, extra, defaults;
  uint16_t colour;
  std::set<std::string> expected;
};

TEST_F(CarModelTest, TheFileListFollowsTheFlags) {
  const std::string car = "/TESTCAR";
  // These files are listed with every switch off. The plate, inspection sticker and shadow are
  // part of any build, so they depend on no flag.
  const std::set<std::string> always = {car + "/texture.zfo", "/CarShadow.zfo", "/NUMBER_PLATE/LicensePlate.zfo",
                                        "/NUMBER_PLATE/lp_homecity_k.tga", "/NUMBER_PLATE/lp_numeric_k.tga",
                                        "/MOT/MOT.zfo", "/MOT/mot_all_k.tga"};
  const std::set<std::string> extra = {"/MirroredCar.zfo", "/SpecularCar.zfo", "/LIGHT/LightConeBlueDry.zfo",
                                       "/LIGHT/LightConeBlueRain.zfo", "/LIGHT/LightConeYellowDry.zfo",
                                       "/LIGHT/LightConeYellowRain.zfo", "/LIGHT/LightMapBlue.zfo",
                                       "/LIGHT/LightMapYellow.zfo", "/NUMBER_PLATE/LicensePlateLight.zfo"};
  // The spec's parts: set 0xFE02 expands to the muffler and the driver; the empty 0x8400
  // skips itself and the aero part after it; the tyre lists its front-left model.
  const std::set<std::string> parts = {car + "/body.zfo", car + "/lamp_pod.zfo", car + "/event_sticker.zfo",
                                       car + "/muffler.zfo", car + "/driver.zfo"};
  // Ids 100, 102 and 101 are in the record, but 102 has no sticker name, so two sheets remain.
  // They appear even without paint, in the shade of the record's colour.
  const std::set<std::string> lightStickers = {"/EVENT_STICKER/cmn_eventST_VTW_W__tz.zfo",
                                               "/EVENT_STICKER/cmn_eventST_KST_W__tz.zfo"};
  const std::set<std::string> darkStickers = {"/EVENT_STICKER/cmn_eventST_VTW_B__tz.zfo",
                                              "/EVENT_STICKER/cmn_eventST_KST_B__tz.zfo"};
  const std::set<std::string> colours = {"/COLOR/white.zfo", "/COLOR/red.zfo", "/COLOR/black.zfo"};
  auto join = [](std::initializer_list<std::set<std::string>> sets) {
    std::set<std::string> out;
    for (const auto& s : sets) out.insert(s.begin(), s.end());
    return out;
  };
  writePart(part(0x0101, 0, "tire"), "tire_FL.zfo");  // the tyre's files are listed when present
  // Colour 1 changes both the colour file and the shade of the sheets. Index 9 lies past the three
  // colours: no colour file is listed and the sheets fall back to the light shade. With all
  // colours both shades are listed, since the car may be repainted later.
  const ListCase cases[] = {
      {"nothing", false, false, false, false, false, 0, join({always, lightStickers})},
      {"extras", false, false, false, true, false, 0, join({always, extra, lightStickers})},
      {"paint", true, false, false, false, false, 0, join({always, {"/COLOR/white.zfo"}, lightStickers})},
      {"paint dark", true, false, false, false, false, 1, join({always, {"/COLOR/red.zfo"}, darkStickers})},
      {"paint outside the list", true, false, false, false, false, 9, join({always, lightStickers})},
      {"all colours", false, true, false, false, false, 0, join({always, colours, lightStickers, darkStickers})},
      {"spec parts", false, false, true, false, false, 0, join({always, parts, {car + "/tire_FL.zfo"}, lightStickers})},
  };
  cCarSpec s = fullSpec();
  // 0x8400 with an empty name before the aero part: the aero part is skipped.
  const uint16_t list[] = {0x4101, 0x5001, 0x8400, 0x8880, 0x9B01, 0xFE02, 0x0101, 0xFF00};
  // The list replaces the one from fullSpec() and brings its own end mark 0xFF00, which the walk
  // needs in order to stop.
  std::copy(std::begin(list), std::end(list), s.partsInfo);
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    s.nColorIdx = c.colour;
    EXPECT_EQ(listed(s, c.paint, c.all, c.specParts, c.extra, c.defaults), c.expected);
  }
}

TEST_F(CarModelTest, PartWalksStopAtTheEndAndAtCapacityAndExpandEachSetOnce) {
  // A set naming itself and a set naming the first: each expands once.
  addSet(0xFE05, {0xFE05, 0xFE06, 0x7C03, 0xFF00});
  // The two sets name each other, which would recurse without end if a set could expand again.
  // Traced from 0xFE05: it skips itself, enters 0xFE06, skips 0xFE05 there, adds the driver,
  // returns and adds the muffler.
  addSet(0xFE06, {0xFE05, 0xA501, 0xFF00});
  auto names = [&](const std::vector<uint16_t>& ids_) {
    cResourceList list;
    cCarModel::pickupResource(0x0000, ids_.data(), &list);
    std::vector<std::string> out;
    for (unsigned long i = 0; i < list.getResourceNumber(); ++i) {
      out.push_back(std::filesystem::path(list.getResourceName(i)).filename().string());
    }
    return out;
  };
  // Members are walked in place: 0xFE06's driver comes before 0xFE05's own muffler.
  EXPECT_EQ(names({0xFE05, 0xFF00}), (std::vector<std::string>{"driver.zfo", "muffler.zfo"}));
  // The empty 0x8400 right before the end: the end mark is never skipped.
  EXPECT_EQ(names({0x4101, 0x8400, 0xFF00, 0x7C03, 0xFF00}), (std::vector<std::string>{"body.zfo"}));
  // A list without an end mark stops at the display list's 64 entries.
  std::vector<uint16_t> unended(200, 0x4101);
  // Index 64 is the first entry past the capacity. A walk that read one too many would list the
  // muffler. The 64 equal entries before it give a single name in the list.
  unended[64] = 0x7C03;
  EXPECT_EQ(names(unended), (std::vector<std::string>{"body.zfo"}));
  // Unknown car: nothing; null list: nothing.
  cResourceList list;
  // The same list serves both calls, so the count of zero below covers the unknown car and the
  // null list together.
  cCarModel::pickupResource(0x0577, unended.data(), &list);
  cCarModel::pickupResource(0x0000, nullptr, &list);
  EXPECT_EQ(list.getResourceNumber(), 0u);
}

TEST_F(CarModelTest, ColourAndStickerNamesAreCheckedAndBounded) {
  char out[cCarModel::kResourceNameSize];
  ASSERT_TRUE(cCarModel::getBodyColorResourceName(0x0000, 2, out));
  EXPECT_EQ(std::string(out), dir_.path() + "/COLOR/black.zfo");
  // The values lie just below the list, just past its last index 2, and far outside.
  for (long index : {-1L, 3L, 1000000L}) {
    // The buffer is filled first, so that an empty string afterwards proves the failing call
    // cleared it. A caller that ignores the result then finds no leftover name.
    std::snprintf(out, sizeof out, "stale");
    EXPECT_FALSE(cCarModel::getBodyColorResourceName(0x0000, index, out)) << index;
    EXPECT_STREQ(out, "");
  }
  EXPECT_FALSE(cCarModel::getBodyColorResourceName(0x0577, 0, out));
  // The count says more colours than the list holds: the list decides.
  car().nColorCount = 10;
  // Index 5 passes the count of 10 but not the list of three. Trusting the count would read past
  // the end of the colours.
  EXPECT_FALSE(cCarModel::getBodyColorResourceName(0x0000, 5, out));
  // A name too long for the buffer gives no file rather than a cut one.
  car().colors[0]->pszName = tablevalue::copyText(std::string(300, 'x').c_str());
  // Index 0 is valid and the car exists, so the length is the one reason left to refuse: 300
  // letters plus the folder and the ending.
  EXPECT_FALSE(cCarModel::getBodyColorResourceName(0x0000, 0, out));
  EXPECT_STREQ(out, "");

  std::string file;
  ASSERT_TRUE(cCarModel::getEventStickerResourceName(101, true, file));
  EXPECT_EQ(file, dir_.path() + "/EVENT_STICKER/cmn_eventST_KST_B__tz.zfo");  // the first maker of 101 wins
  ASSERT_TRUE(cCarModel::getEventStickerResourceName(100, false, file));
  EXPECT_EQ(file, dir_.path() + "/EVENT_STICKER/cmn_eventST_VTW_W__tz.zfo");
  // 102 has a maker but no name, and 7 has no maker. The string still holds the VTW path from the
  // call above, so finding it empty shows that a failed lookup clears it.
  for (unsigned long id : {255ul, 102ul, 7ul, 0xFFFFFFFFul}) {
    EXPECT_FALSE(cCarModel::getEventStickerResourceName(id, false, file)) << id;
    EXPECT_TRUE(file.empty());
  }
  // The dark shade reads bit 4 of the colour's kind word, and a colour outside the list is light.
  EXPECT_FALSE(cCarModel::isDarkColor(0x0000, 0));
  EXPECT_TRUE(cCarModel::isDarkColor(0x0000, 1));
  EXPECT_FALSE(cCarModel::isDarkColor(0x0000, 3));
}

// ---- the built car ----

TEST_F(CarModelTest, TheBuildFindsTheHingeAndTheEffectAnchors) {
  writeCar();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  model.create(0, 0, false, false, true, nullptr, nullptr, 0, false);
  ASSERT_NE(model.retracLightNode, nullptr);
  // The hinge node has a name of its own rather than that of the locator that produced it, so code
  // looking for it should use retracLightNode and not search for Locator_RetracL.
  EXPECT_STREQ(model.retracLightNode->getName(), "<opener>");
  // 60 degrees from the locator become about 1.0472 radians.
  EXPECT_NEAR(model.retracLightMaxAngle, 60.0f * 3.14159265f / 180.0f, 1e-5f);
  ASSERT_EQ(model.mufflerEffectNodes.size(), 1u);
  EXPECT_STREQ(model.mufflerEffectNodes[0]->getName(), "Locator_Muffler_Effect_L");
  // The body's file has no light or tail locator, so these lists stay empty. An absent anchor is a
  // normal case and does not stop the build.
  EXPECT_TRUE(model.lightEffectNodes.empty());
  EXPECT_TRUE(model.tailEffectNodes.empty());
  // Sub-objects: the reflection, the specular model, the shadow and the yellow projector
  // (the car has no cone node: blue).
  ASSERT_NE(model.mirroredModel, nullptr);
  EXPECT_EQ(model.mirroredModel->ulSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_ROAD_SPECULAR));
  ASSERT_NE(model.specularModel, nullptr);
  EXPECT_EQ(model.specularModel->ulSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_CAR_SPECULAR));
  ASSERT_NE(model.approximateShadow, nullptr);
  EXPECT_STREQ(model.approximateShadow->getName(), "static shadow");
  ASSERT_NE(model.projectionLight, nullptr);
  // The scene is looked up by the full path it was listed under, the data root included. Comparing
  // texture pointers then shows that the projector uses the storage's own texture and not a copy.
  _sSerial::_sSceneDatabase* blue = model.storage->getSceneDatabase((dir_.path() + "/LIGHT/LightMapBlue.zfo").c_str());
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(model.projectionLight->getMap(), blue->texture[0]);
}

TEST_F(CarModelTest, ALightMapWithoutTextureZeroMakesNoProjector) {
  writeCar();
  _sSerial::_sSceneDatabase* bare = mkscenedb::makeLightModel("LightMapBlue", 0xFFFFFFFFu);
  // The states let go of their textures before the database's own arrays are emptied, so no state
  // is left pointing at a texture that is gone. The result is a valid scene file without a texture
  // 0.
  for (int32_t i = 0; i < bare->state._size; ++i) bare->state[i]->texture.setArraySize(0);
  bare->texture.setArraySize(0);
  bare->textureImage.setArraySize(0);
  // This overwrites the map that writeCar has just written, so it must come after writeCar and
  // before create, which loads it.
  writeDatabase(bare, dir_.path() + "/LIGHT/LightMapBlue.zfo");
  bare->unlink();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  model.create(0, 0, false, false, true, nullptr, nullptr, 0, false);
  // Without a map the projector is left out and create still returns normally, so users of
  // projectionLight have to expect null.
  EXPECT_EQ(model.projectionLight, nullptr);
}

TEST_F(CarModelTest, AeroShapesFollowTheFlagBits) {
  writeCar();
  struct Case {
    uint16_t flags;
    bool fr, si, rr;  // hidden
  };
  // With no aero bit set nothing is hidden; with at least one set, the pieces whose bits are
  // missing are. So 0x1 leaves the front alone, 0x6 hides the front alone, and 0x0 and 0x7 look
  // the same.
  for (const Case& c : {Case{0x0, false, false, false}, Case{0x1, false, true, true}, Case{0x6, true, false, false},
                        Case{0x7, false, false, false}}) {
    SCOPED_TRACE(c.flags);
    cCarSpec s = fullSpec();
    s.OptionFlags = c.flags;
    cCarModel model(&s);
    model.create(0, 0, false, false, true, nullptr, nullptr, 0, false);
    const cCarObject* aero = model.findByCategory(0x8880);
    ASSERT_NE(aero, nullptr);
    EXPECT_EQ(hidden(aero, "_Fr_Shape"), c.fr);
    EXPECT_EQ(hidden(aero, "_Si_Shape"), c.si);
    EXPECT_EQ(hidden(aero, "_Rr_Shape"), c.rr);
  }
}

TEST_F(CarModelTest, EventStickersTakeTheirShadeAndMissingOnesAreHidden) {
  writeCar();
  CarPart pad = part(0x4101, 0, "padding");
  pad.headers[0].boxes[0].texture = "pad";
  pad.headers[0].boxes[0].textureSize = 4;
  _sSerial::_sSceneDatabase* padding = mkscenedb::makeCarPart(pad, 1.0f);
  // The test owns this texture and lends it to the renderer. The build puts it on a sticker slot
  // whose sheet can't be found, so slot 1 can be checked by pointer.
  renderer_.pPaddingTexture = padding->texture[0];
  for (uint16_t colour : {0, 1}) {
    SCOPED_TRACE(colour);
    cCarSpec s = fullSpec();
    s.nColorIdx = colour;
    cCarModel model(&s);
    // All colours are requested so that both shades are in the storage; the change of shade
    // further down finds its sheet there and loads nothing.
    model.create(0, 0, false, true, true, nullptr, nullptr, 0, false);
    const cCarObject* sticker = model.findByCategory(0x9B01);
    ASSERT_NE(sticker, nullptr);
    // Slot 0 (100, VTW) and slot 2 (101, KST) have scenes; slot 1 (102) has none; slot 3 is empty.
    EXPECT_FALSE(hidden(sticker, "_00_Shape"));
    // Slot 1 is hidden although its id is set, because 102 leads to no sheet. Slot 3 is hidden
    // because nothing is assigned to it. The sticker bit alone is not enough to show a slot.
    EXPECT_TRUE(hidden(sticker, "_01_Shape"));
    EXPECT_FALSE(hidden(sticker, "_02_Shape"));
    EXPECT_TRUE(hidden(sticker, "_03_Shape"));
    const char* shade = colour == 1 ? "_B__tz" : "_W__tz";
    auto texture0 = [&](const char* name) {
      _sSerial::_sSceneDatabase* db =
          model.storage->getSceneDatabase((dir_.path() + "/EVENT_STICKER/cmn_eventST_" + name + shade + ".zfo").c_str());
      return db != nullptr ? db->texture[0] : nullptr;
    };
    ASSERT_NE(stateNamed(sticker, "cmn_eventST_A"), nullptr);
    EXPECT_EQ(stateNamed(sticker, "cmn_eventST_A")->getTexture(0), texture0("VTW"));
    EXPECT_EQ(stateNamed(sticker, "cmn_eventST_B")->getTexture(0), renderer_.pPaddingTexture);
    EXPECT_EQ(stateNamed(sticker, "cmn_eventST_C")->getTexture(0), texture0("KST"));
    // The changer re-assigns by another colour.
    model.onChangeEventStricker(colour == 1 ? 0 : 1);
    const char* other = colour == 1 ? "_W__tz" : "_B__tz";
    _sSerial::_sSceneDatabase* db =
        model.storage->getSceneDatabase((dir_.path() + "/EVENT_STICKER/cmn_eventST_VTW" + other + ".zfo").c_str());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(stateNamed(sticker, "cmn_eventST_A")->getTexture(0), db->texture[0]);
    // A colour index outside the list takes the light shade.
    model.onChangeEventStricker(77);
    db = model.storage->getSceneDatabase((dir_.path() + "/EVENT_STICKER/cmn_eventST_VTW_W__tz.zfo").c_str());
    EXPECT_EQ(stateNamed(sticker, "cmn_eventST_A")->getTexture(0), db->texture[0]);
  }
  // The renderer's pointer is cleared before the scene that holds the texture is released; the
  // other order would leave it pointing at freed memory.
  renderer_.pPaddingTexture = nullptr;
  padding->unlink();
}

TEST_F(CarModelTest, WithoutStickerFlagsEveryStickerShapeIsHidden) {
  writeCar();
  cCarSpec s = fullSpec();
  // Bit 4 (0x10) is gone while the sticker ids stay in the record, so the hiding comes from the
  // flag and not from empty slots.
  s.OptionFlags = 0x0001;
  cCarModel model(&s);
  model.create(0, 0, false, false, true, nullptr, nullptr, 0, false);
  const cCarObject* sticker = model.findByCategory(0x9B01);
  ASSERT_NE(sticker, nullptr);
  for (const char* f : {"_00_Shape", "_01_Shape", "_02_Shape", "_03_Shape"}) EXPECT_TRUE(hidden(sticker, f)) << f;
}

TEST_F(CarModelTest, TheTeamStickerReplacesTheDummyInTheAeroScene) {
  writeCar();
  const cCarSpec s = fullSpec();
  // The scene will refer to this texture without having loaded it. It is declared before the model
  // so that it outlives it.
  _sSerial::_sTexture team;
  cCarModel model(&s);
  model.create(0, 0, false, false, true, nullptr, &team, 0, false);
  EXPECT_EQ(model.getStickerTexture(), &team);
  _sSerial::_sSceneDatabase* aero = model.storage->getSceneDatabase((carDir() + "/aero.zfo").c_str());
  ASSERT_NE(aero, nullptr);
  int replaced = 0;
  for (int32_t i = 0; i < aero->state._size; ++i) {
    for (int32_t t = 0; t < aero->state[i]->texture._size; ++t) {
      const _sSerial::_sTexture* texture = aero->state[i]->texture[t];
      // A texture slot may be null, and the name is read next, so this test has to come first.
      if (texture == nullptr) continue;
      EXPECT_NE(texture->getName(), std::string(cCarModel::s_szTeamStickerDummyName));
      replaced += texture == &team ? 1 : 0;
    }
  }
  // The loop alone would also pass for a scene without textures. At least one hit shows that the
  // dummy was replaced and not just removed.
  EXPECT_GT(replaced, 0);
  model.destroy();
}

TEST_F(CarModelTest, ColourMaterialsStayInsideTheList) {
  writeCar();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  model.create(0, 0, false, false, true, nullptr, nullptr, 0, false);
  // Index 3 is one past the last colour, and 0xFFFFFFFF is what -1 becomes as an unsigned 32-bit
  // value. Neither may add an entry.
  model.onCreateColorMaterial(3);
  model.onCreateColorMaterial(0xFFFFFFFFul);
  EXPECT_TRUE(model.colorMaterials.empty());
  // Colour 0's file is not in this storage (no colours were asked for): no material.
  model.onCreateColorMaterial(0);
  EXPECT_TRUE(model.colorMaterials.empty());
}

TEST_F(CarModelTest, DriverMufflerAndCategories) {
  writeCar();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  model.create(0, 0, false, false, true, nullptr, nullptr, 0, false);
  // The part is 0x7C03: the high byte gives the category and the low byte 3 marks it as other than
  // stock.
  EXPECT_TRUE(model.isCustomMufflerEquipped());
  ASSERT_NE(model.findByCategory(0x7C00), nullptr);
  // The search goes by category, so 0x7C00 finds 0x7C03. A caller that needs an exact part has to
  // compare usPartsID itself.
  EXPECT_EQ(model.findByCategory(0x7C00)->usPartsID, 0x7C03);
  EXPECT_EQ(model.findByCategory(0x3300), nullptr);
  cCarObject* driver = model.findByCategory(0xA500);
  ASSERT_NE(driver, nullptr);
  model.postCommand(cCarModel::kCOMMAND_ID_SET_ENABLE_DRAW_PERSON, 0, 0);
  model.update(nullptr, false);
  // Switching the person off hides the driver object and remembers the setting; the body beside it
  // must stay visible.
  EXPECT_FALSE(model.isEnableDrawPerson());
  EXPECT_FALSE(driver->bVisible);
  EXPECT_TRUE(model.findByCategory(0x4100)->bVisible);
  // Scene manager and base sort group reach every body object and the shadow.
  const unsigned short before = model.findByCategory(0x4100)->getSortGroup();
  model.postCommand(cCarModel::kCOMMAND_ID_SET_SCENE_MANAGER, cRenderer::kSCENE_MANAGER_ID_BORED, 0);
  model.postCommand(cCarModel::kCOMMAND_ID_SET_BASE_SORT_GROUP, 5, 0);
  // Two settings in one update check that the base is replaced and not added up: the body ends at
  // its first group plus 2, not plus 7. The old base has to be taken off before the new one goes
  // on.
  model.postCommand(cCarModel::kCOMMAND_ID_SET_BASE_SORT_GROUP, 2, 0);
  model.update(nullptr, false);
  EXPECT_EQ(model.getUnprocessedCommandNumber(), 0u);
  for (const cCarObject* o : model.bodyObjects) EXPECT_EQ(o->ulSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_BORED));
  EXPECT_EQ(model.approximateShadow->ulSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_BORED));
  EXPECT_EQ(model.findByCategory(0x4100)->getSortGroup(), static_cast<unsigned short>(before + 2));
  EXPECT_EQ(model.baseSortGroup, 2u);
  // Without the custom muffler part the stock one (low byte 0) counts as none.
  cCarSpec stock = spec({0x4101});
  cCarModel plain(&stock);
  plain.create(0, 0, false, false, true, nullptr, nullptr, 0, false);
  EXPECT_FALSE(plain.isCustomMufflerEquipped());
}

TEST_F(CarModelTest, RatiosAgainstTheReferenceCar) {
  cCarSpec other = spec({});
  other.nCarID = kOtherCar;
  cCarModel model(&other);
  // loadNow is off and no update follows, so the ratios must come from create itself and not from
  // a queued step.
  model.create(0, 0, false, false, false, nullptr, nullptr, 0, false);
  // This agrees with entries 4 and 5: (1.5 + 1.5) / (1.0 + 1.0). The length below agrees with
  // entries 6 and 7: (3.0 + 2.0) / (2.0 + 2.0).
  EXPECT_FLOAT_EQ(model.widthRatio, 3.0f / 2.0f);
  EXPECT_FLOAT_EQ(model.lengthRatio, 5.0f / 4.0f);
  // Half the mean of entries 8 and 9: the mean of 0.5 and 0.3 is 0.4, and half of that is 0.2.
  EXPECT_FLOAT_EQ(model.shadowHeight, (0.5f * 0.5f + 0.3f * 0.5f) * 0.5f);
  // Without a reference car the ratios stay 1.0; the clearance is the car's own.
  db_.carLists[0][0].pDefaultSpec->nCarID = 0x0005;
  cCarModel alone(&other);
  alone.create(0, 0, false, false, false, nullptr, nullptr, 0, false);
  EXPECT_FLOAT_EQ(alone.widthRatio, 1.0f);
  EXPECT_FLOAT_EQ(alone.lengthRatio, 1.0f);
  EXPECT_FLOAT_EQ(alone.shadowHeight, 0.2f);
}

TEST_F(CarModelTest, CombineRefusesWhileBuilding) {
  writeCar();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  // Two refusals are checked: here nothing has been created, and after create the build is still
  // queued.
  EXPECT_FALSE(model.combineCarObject(nullptr));
  model.create(0, 0, false, false, false, nullptr, nullptr, 0, false);
  EXPECT_FALSE(model.combineCarObject(nullptr));
  EXPECT_EQ(model.bodyCombiner->pCombinedObject, nullptr);
  // The refusal has to come before sources are gathered, or a later combine would begin with
  // entries from a half-built car.
  EXPECT_TRUE(model.bodyCombiner->sources.empty());
}

TEST_F(CarModelTest, EnumShapeHoldsBodyAndTyreShapes) {
  writeCar();
  const cCarSpec s = fullSpec();
  cCarModel model(&s);
  model.create(0, 0, false, false, true, nullptr, nullptr, 0, false);
  std::set<_sSerial::_sShape*> shapes;
  model.enumShape(shapes);
  std::set<std::string> names;
  // Shapes are compared by name because the pointers belong to the loaded scenes. The tyre's shape
  // shows that the walk goes beyond bodyObjects.
  for (const _sSerial::_sShape* shape : shapes) names.insert(shape->getName());
  for (const char* n : {"body_Shape", "lamp_pod_Shape", "muffler_Shape", "tire_Shape"}) EXPECT_EQ(names.count(n), 1u) << n;
}

}  // namespace

namespace {

TEST_F(CarModelTest, TheRaceMakesCarsThroughTheModuleRegistry) {
  const cRaceModules& race = cAppModules::get().race;
  ASSERT_NE(race.newCarModel, nullptr);
  ASSERT_NE(race.createCarResourceList, nullptr);
  const cCarSpec s = fullSpec();
  iCarModel* made = race.newCarModel(&s);
  auto* model = dynamic_cast<cCarModel*>(made);
  ASSERT_NE(model, nullptr);
  // The model holds the caller's record by address, so a record that goes away first would leave
  // it with a dangling pointer.
  EXPECT_EQ(model->spec, &s);
  delete made;
  cResourceList list;
  race.createCarResourceList(&s, false, false, false, false, false, &list);
  // The same switches go through the registry and through the direct call in listed(). Equal
  // counts show that both reach the same list building, with no name repeated.
  EXPECT_EQ(list.getResourceNumber(), listed(s, false, false, false, false, false).size());
}

}  // namespace
