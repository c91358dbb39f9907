// The car builder without a display: the locator bones and the name splitting, which parts
// get objects, the parts walk with its groups, the render tree joined from the locators (first
// parts of a category, functional nodes, the retractable-lamp hinge, the mends for 64 and more
// locators, parts named twice and loops), the lamp anchors read from the per-model settings
// file, the sort groups, the files a car lists, and the objects and light objects it makes.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarTireModel.h"
#include "game/renderer/CarObject.h"
#include "game/tests/carmodel/CarBuilderFixture.h"
#include "game/tests/fakes/CarPartsFakes.h"
#include "game/util/SettingFile.h"

namespace {

using carmodel_test::CarBuilderFixture;
using mkscenedb::CarLocator;
using mkscenedb::CarPart;

// Tests share one builder and one root node that live for the whole test, so a second createTree
// works on a root that already has children. The usual order is to list the parts in the car
// database, write their models, call loadStorage, then buildTree; the object tests go on to
// createPartsObj and createLightObj.
class CarBuilderTest : public CarBuilderFixture {
protected:
  // Builds the tree of the spec's parts from the storage.
  cRenderNullNode* buildTree(const std::vector<uint16_t>& parts) {
    // The spec carries only part ids; names, flags and groups come from the published car
    // database, so a test must call addPart or addSet for an id before it builds.
    builder_.initialize(spec(parts), 0, nullptr);
    // The name shows up in the strings tree() returns, as "root*": the star marks a null node.
    root_.setName("root");
    builder_.createTree(&storage_, &root_);
    return &root_;
  }
  cCarBuilder builder_;
  cRenderNullNode root_;
};

// The return value is the length of the whole output vector, not the number of new pieces.
// "Locator_HeadL_L" adds three pieces to the one already there, so split returns 4; "___" adds
// none and returns 1.
TEST_F(CarBuilderTest, SplitSkipsEmptyPiecesAndAppends) {
  const struct {
    const char* text;
    char separator;
    std::vector<std::string> pieces;
  } cases[] = {
      {"Locator_HeadL_L", '_', {"Locator", "HeadL", "L"}},
      {"__Locator__HeadL__", '_', {"Locator", "HeadL"}},
      {"", '_', {}},
      {"___", '_', {}},
      {"__func__?body", '?', {"__func__", "body"}},
      {"plain", '?', {"plain"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> out{"kept"};
    EXPECT_EQ(builder_.split(c.text, out, c.separator), static_cast<int>(c.pieces.size()) + 1);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected);
  }
}

// A name counts when it splits into "Locator", in that exact case, and then a known kind, and the
// bone has at least four parameters. "Locator__HeadL" passes because split drops the empty piece,
// five parameters are accepted, and three are not.
TEST_F(CarBuilderTest, LocatorsNeedAKnownKindAndFourParameters) {
  const struct {
    const char* name;
    std::vector<int32_t> params;
    bool locator;
  } cases[] = {
      {"Locator_HeadL_L", {1, 2, 3, 4}, true},   {"Locator_HeadL_R", {1, 2, 3}, false},
      {"Locator_Spoiler", {1, 2, 3, 4}, false},  {"Locator__HeadL", {1, 2, 3, 4}, true},
      {"Locator", {1, 2, 3, 4}, false},          {"locator_HeadL", {1, 2, 3, 4}, false},
      {"Locator_TailL_x_y", {1, 2, 3, 4, 5}, true}, {"Locator_MOT", {}, false},
      {"XLocator_Navi", {1, 2, 3, 4}, false},    {"Locator_Navi", {1, 2, 3, 4}, true},
  };
  std::vector<CarLocator> locators;
  for (const auto& c : cases) locators.push_back({c.name, c.params, {0, 0, 0}});
  _sSerial::_sSceneDatabase* db = mkscenedb::makeCarPart(part(0x4101, 0, "body", locators), 1.0f);
  std::vector<_sSerial::_sBone*> bones;
  bones.push_back(nullptr);  // appended to, not cleared
  std::vector<std::string> names;
  const int n = builder_.enumLocator(db, bones);
  // Starts at 1 because slot 0 holds the null put there above. The names are copied out while the
  // database still exists.
  for (size_t i = 1; i < bones.size(); ++i) names.push_back(bones[i]->getName());
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    if (c.locator) expected.push_back(c.name);
  }
  EXPECT_EQ(n, static_cast<int>(expected.size()) + 1);
  EXPECT_EQ(names, expected);
  // A null database adds nothing, and the result is still the vector's length, which is n after
  // the first call, not 0.
  EXPECT_EQ(builder_.enumLocator(nullptr, bones), n);
  db->unlink();
}

// The rows sit on the borders of the accepted range: 0x3FFF is refused and 0x4000 taken, 0xF7FF
// taken and 0xF800 refused. Inside the range two more rules apply: category 0x94 is refused,
// whatever the low byte, while 0x9501 passes, and a part with an empty name gets no object, as the
// two 0x8400 rows show.
TEST_F(CarBuilderTest, ObjectPartsByIdAndName) {
  const struct {
    uint16_t id;
    const char* name;
    bool object;
  } cases[] = {
      {0xF800, "x", false}, {0xF8FF, "x", false}, {0xFFFF, "x", false}, {0xFE01, "x", false},
      {0x8400, "hood", true}, {0x8400, "", false}, {0x3FFF, "x", false}, {0x0123, "x", false},
      {0x4000, "x", true},  {0x9401, "x", false}, {0x94FF, "x", false}, {0x9501, "x", true},
      {0x8880, "x", true},  {0xF7FF, "x", true},
  };
  for (const auto& c : cases) {
    cCarParts p;
    p.ulID = c.id;
    std::snprintf(p.szName, sizeof p.szName, "%s", c.name);
    EXPECT_EQ(cCarBuilder::isObjectParts(p), c.object) << std::hex << c.id << " '" << c.name << "'";
  }
}

// Single parts are listed at once in spec order while groups wait, and the waiting groups are
// opened from the last one back. So 0x4101 and 0x4201 come first, then 0xFE03 gives 0x4501, then
// 0xFE01 gives 0x4301, and its member 0xFE02 gives 0x4401. Each group is opened once, which is
// what ends the walk on groups that name themselves or each other.
TEST_F(CarBuilderTest, PartsWalkExpandsGroupsLastFirstAndEachOnce) {
  // The names are the category in decimal, so 0x4101 becomes "p65"; they just have to differ from
  // one another here.
  for (uint16_t id : {0x4101, 0x4201, 0x4301, 0x4401, 0x4501}) addPart(id, 0, ("p" + std::to_string(id >> 8)).c_str());
  addPart(0x12FF, 0, "emptySlot");  // never looked up
  addSet(0xFE01, {0x4301, 0xFE02});
  addSet(0xFE02, {0x4401, 0xFE01});  // names the group that holds it
  addSet(0xFE03, {0xFE03, 0x4501});  // names itself
  // 0x9999 is in no table of the car and drops out without stopping the walk. The 3 is the shadow
  // map index read back below.
  builder_.initialize(spec({0x4101, 0xFE01, 0x12FF, 0x9999, 0xFE03, 0x4201}), 3, nullptr);
  std::vector<uint16_t> ids;
  for (const cCarParts* p : builder_.getPartsList()) ids.push_back(p->getPartID());
  EXPECT_EQ(ids, (std::vector<uint16_t>{0x4101, 0x4201, 0x4501, 0x4301, 0x4401}));
  EXPECT_EQ(builder_.getCarDirectory(), dir_.path() + "/TESTCAR");
  EXPECT_EQ(builder_.getShadowMapIndex(), 3u);
  // After destroy the builder gives back empty values and a null spec, not what the last
  // initialize left.
  builder_.destroy();
  EXPECT_TRUE(builder_.getPartsList().empty());
  EXPECT_TRUE(builder_.getCarDirectory().empty());
  EXPECT_EQ(builder_.getSpec(), nullptr);
}

// One model's locators cover the joining rules together: a fixed child, the first part of a
// category as child and as parent, a missing parent, a child already placed, a part hung below
// another, and a locator that names one part as both parent and child.
TEST_F(CarBuilderTest, TreeJoinsLocatorsPartsAndFunctionalNodes) {
  addPart(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body");
  addPart(0x7C05, 0, "muffB");
  addPart(0x7C02, 0, "muffA");
  addPart(0x8880, 0, "stickerA");
  addPart(0x8812, 0, "stickerB");
  addPart(0xA501, 0, "driver");
  // The first parameter is the parent's id and the second the child's. A low byte of 0xFF asks for
  // the category's first part, meaning the lowest id and not the first one listed: 0x7CFF finds
  // muffA (0x7C02) although muffB (0x7C05) stands earlier in the spec.
  writePart(part(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body",
                 {{"Locator_License", {0x4101, 0xF801, 0, 0}, {0, 0.5f, -2}},
                  {"Locator_Muffler", {0x4101, 0x7CFF, 0, 0}, {0.5f, 0.3f, -2}},
                  {"Locator_Driver", {0x88FF, 0xA501, 0, 0}, {0, 1, 0}},
                  {"Locator_Navi", {0x9999, 0x4301, 0, 0}, {0, 0, 0}},
                  {"Locator_FogL", {0x4101, 0xA501, 0, 0}, {0, 0, 1}},       // driver is placed already
                  {"Locator_TailL", {0x8812, 0x4101, 0, 0}, {0, 0, 0}},
                  {"Locator_HeadL_L", {0x4101, 0x4101, 0, 0}, {0, 0, 0}}}));  // its own parent: no child
  // These models carry the placeholder id 0x4000. The tree finds a model by its file name and
  // takes the id from the car database, so muffA's node still reports 0x7C02 below.
  for (const char* name : {"muffB", "muffA", "stickerA", "stickerB", "driver"}) writePart(part(0x4000, 0, name));
  loadStorage();
  // muffA is listed twice on purpose and must give one node.
  cRenderNullNode* root = buildTree({0x4101, 0x7C05, 0x7C02, 0x7C02, 0x8880, 0x8812, 0xA501});
  // Locator_Navi names a parent that is not on the car, so it falls to the root and stays empty.
  // 0x88FF resolves to stickerB (0x8812), the lower of the two stickers, and Locator_TailL then
  // carries body down there with its own locators. Parts that no locator claims hang from the
  // root. Child 0xF801 is no part and becomes a functional node named after the model,
  // "__func__?body".
  EXPECT_EQ(tree(root),
            "root*(Locator_Navi* muffB stickerB(Locator_Driver*(driver) Locator_TailL*(body(Locator_License*(__func__?body) "
            "Locator_Muffler*(muffA) Locator_FogL* Locator_HeadL_L*))) stickerA)");
  // A locator's id is 0xFD00 plus its running number, with 0x40 added when the child id ends in
  // 0xFF and 0x80 when the parent id does. Number 1 with child 0x7CFF gives 0xFD41, and number 2
  // with parent 0x88FF gives 0xFD82. Part and functional nodes have no parent or child parameter,
  // so param() returns its 0xDEADBEEF marker for them.
  const struct {
    const char* node;
    uint32_t id, parent, child;
  } params[] = {{"Locator_License", 0xFD00, 0x4101, 0xF801}, {"Locator_Muffler", 0xFD41, 0x4101, 0x7CFF},
                {"Locator_Driver", 0xFD82, 0x88FF, 0xA501},  {"Locator_Navi", 0xFD03, 0x9999, 0x4301},
                {"muffA", 0x7C02, 0xDEADBEEF, 0xDEADBEEF},    {"__func__?body", 0xF801, 0xDEADBEEF, 0xDEADBEEF}};
  for (const auto& p : params) {
    SCOPED_TRACE(p.node);
    iRenderNode* n = find(root, p.node);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(param(n, cCarBuilder::s_szParamId), p.id);
    EXPECT_EQ(param(n, cCarBuilder::s_szParamParentId), p.parent);
    EXPECT_EQ(param(n, cCarBuilder::s_szParamChildId), p.child);
  }
  // Every world matrix is computed: the licence locator sits at its bone's place.
  const _sSerial::_sMatrix34* world = find(root, "Locator_License")->getWorldMatrix();
  // The fourth column holds the position. The nodes above the locator add no offset, so its world
  // position equals the bone's (0, 0.5, -2).
  ASSERT_NE(world, nullptr);
  EXPECT_FLOAT_EQ(world->m[1][3], 0.5f);
  EXPECT_FLOAT_EQ(world->m[2][3], -2.0f);
  // Plain part nodes share their parent's matrix.
  EXPECT_EQ(find(root, "muffA")->getWorldMatrix(), find(root, "Locator_Muffler")->getWorldMatrix());

  // Built again on the same root: the old children go, the tree is the same.
  builder_.createTree(&storage_, root);
  // The four are Locator_Navi, muffB, stickerB and stickerA; a build that kept the old children
  // would count more.
  EXPECT_EQ(root->getChildNumber(), 4);
}

// From the 65th locator on, the running number itself reaches the bits 0x40 and 0x80 of the node
// id, which also mark a first-of-category request. The joining must therefore look at the low byte
// of the stored parent and child ids. Deciding by the bits would give wingA in place of wingB at
// locators 64 and 128.
TEST_F(CarBuilderTest, FirstPartOfCategoryIsDecidedByTheIdsWithManyLocators) {
  addPart(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body");
  addPart(0x4201, 0, "wingA");
  addPart(0x4205, 0, "wingB");
  addPart(0x4301, 0, "spoiler");
  std::vector<CarLocator> locators;
  // Numbers 0 to 63 are filler with child id 0, which names no part, so they only move the counter
  // on.
  for (int i = 0; i < 64; ++i) locators.push_back({"Locator_Navi_" + std::to_string(i), {0x4101, 0, 0, 0}, {0, 0, 0}});
  locators.push_back({"Locator_MOT_64", {0x4101, 0x4205, 0, 0}, {0, 0, 0}});  // counter 64 sets bit 0x40
  for (int i = 65; i < 128; ++i) locators.push_back({"Locator_Navi_" + std::to_string(i), {0x4101, 0, 0, 0}, {0, 0, 0}});
  locators.push_back({"Locator_FogL_128", {0x4205, 0x4301, 0, 0}, {0, 0, 0}});  // counter 128 sets bit 0x80
  locators.push_back({"Locator_FogL_129", {0x42FF, 0x0000, 0, 0}, {0, 0, 0}});
  writePart(part(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body", locators));
  for (const char* name : {"wingA", "wingB", "spoiler"}) writePart(part(0x4000, 0, name));
  loadStorage();
  cRenderNullNode* root = buildTree({0x4101, 0x4201, 0x4205, 0x4301});
  iRenderNode* mot = find(root, "Locator_MOT_64");
  iRenderNode* fog = find(root, "Locator_FogL_128");
  ASSERT_NE(mot, nullptr);
  ASSERT_NE(fog, nullptr);
  // The stored ids keep the counter's bits.
  EXPECT_EQ(param(mot, cCarBuilder::s_szParamId), 0xFD40u);
  // 0xFD00 plus 64 is 0xFD40, and plus 128 is 0xFD80, although neither locator asks for a first
  // part.
  EXPECT_EQ(param(fog, cCarBuilder::s_szParamId), 0xFD80u);
  ASSERT_EQ(mot->getChildNumber(), 1);
  // 0x4205 is wingB exactly; the first part of category 0x42 would be wingA (0x4201).
  EXPECT_STREQ(mot->getChild(0)->getName(), "wingB");
  EXPECT_STREQ(fog->getParent()->getName(), "wingB");
  EXPECT_STREQ(fog->getChild(0)->getName(), "spoiler");
  // A parent id of low byte 0xFF still takes the category's first part.
  EXPECT_STREQ(find(root, "Locator_FogL_129")->getParent()->getName(), "wingA");
}

// Two retractable locators stand on the same side and the later one wins, so Locator_RetracL with
// its 30 is missing from the tree. The fourth parameter is the opening angle in degrees.
TEST_F(CarBuilderTest, RetractableLampsKeepTheLastLocatorAndHinge) {
  addPart(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body");
  addPart(0x5001, cCarBuilder::kFLAG_HAS_LOCATOR, "lamp_pod");
  writePart(part(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body",
                 {{"Locator_RetracL", {0x4101, 0x50FF, 0, 30}, {0, 1, 1}},
                  {"Locator_RetracL_2", {0x4101, 0x5001, 0, 90}, {0, 1, 1.5f}}}));
  writePart(part(0x5001, cCarBuilder::kFLAG_HAS_LOCATOR, "lamp_pod", {{"Locator_HeadL_L", {0x5001, 0xF8FF, 0, 0}, {0.5f, 0, 0}}}));
  loadStorage();
  cRenderNullNode* root = buildTree({0x4101, 0x5001});
  // The hinge splits the pod in two branches. The pod's lamp locator hangs under "<opened>", which
  // is fixed at the full angle, while the pod itself hangs under "<opener>", which carries the
  // angle as a parameter.
  EXPECT_EQ(tree(root),
            "root*(body(Locator_RetracL_2*(<opened>*(Locator_HeadL_L*(__func__?lamp_pod)) <opener>*(lamp_pod))))");
  auto* opened = static_cast<cRenderNullNode*>(find(root, "<opened>"));
  const _sSerial::_sMatrix34& m = opened->getLocalMatrix();
  // A turn of 90 degrees about x: the cosine gives 0 at [1][1], the sine gives -1 at [1][2] and 1
  // at [2][1], and the x axis stays as it is.
  EXPECT_NEAR(m.m[1][1], 0.0f, 1e-6f);
  EXPECT_NEAR(m.m[1][2], -1.0f, 1e-6f);
  EXPECT_NEAR(m.m[2][1], 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(m.m[0][0], 1.0f);
  EXPECT_EQ(param(find(root, "<opener>"), cCarBuilder::s_szParamUserParam), 90u);
  // The hinge node stands for no part or locator, so a search by id must not find it.
  EXPECT_EQ(find(root, "<opener>")->getUserParam(cCarBuilder::s_szParamId), nullptr);

  // Without a retractable locator there is no hinge.
  writePart(part(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body", {{"Locator_HeadL_R", {0x4101, 0xF8FF, 0, 0}, {0, 0, 0}}}),
            "body2.zfo");
  // With a null storage no locators are read, so both parts hang straight from the root.
  builder_.createTree(nullptr, root);
  EXPECT_EQ(tree(root), "root*(body lamp_pod)");
}

// The per-model settings file's anchors, one table row per locator name and file.
TEST_F(CarBuilderTest, LampAnchorsFromTheSettingsFile) {
  // A section name is the effect's prefix followed by the full locator name. Numbers follow the C
  // prefixes: 0x2 is 2 and 010 is octal, so 8. A missing colour reads as 0, a missing thickness as
  // 1 and a missing offset as 0.
  writeText("lamp.ini",
            "[ glare_effect_Locator_HeadL_L ]\ncolor_type = 0x2\ntrs_x = 0.25\ntrs_y = -1.5\ntrs_z = 3\n"
            "[ irradiate_effect_Locator_HeadL_L ]\ncolor_type = 010\ntrs_z = 2.5\n"
            "[ irradiate_effect_Locator_HeadL_R ]\ntrs_x = -0.25\n"
            "[ tail_lamp_effect_Locator_TailL ]\nthickness_type = 3\n"
            "[ tail_lamp_effect_Locator_TailL_2 ]\ntrs_y = 1\n");
  // Needed although the spec has no parts: it sets the car's folder, where loadFuncObj looks for
  // the file.
  builder_.initialize(spec({}), 0, nullptr);
  struct Anchor {
    const char* name;
    uint32_t id;
    const char* key;
    uint32_t value;
    // The value first is the matrix's [0][0]: -1 for the right lamp, whose anchor is mirrored in
    // x, and 1 for the others.
    float first, x, y, z;
  };
  // Anchors come in a fixed order, glare before irradiate, and a section that is not in the file
  // adds no node.
  const struct {
    const char* locator;
    std::vector<Anchor> anchors;
  } cases[] = {
      {"Locator_HeadL_L",
       {{"funcLightEffect", 0xF810, "color", 2, 1, 0.25f, -1.5f, 3},
        {"funcLightCone", 0xF811, "color", 8, 1, 0, 0, 2.5f}}},
      {"Locator_HeadL_R", {{"funcLightCone", 0xF811, "color", 0, -1, -0.25f, 0, 0}}},
      {"Locator_TailL", {{"funcTailEffect", 0xF812, "thickness", 3, 1, 0, 0, 0}}},
      {"Locator_TailL_2", {{"funcTailEffect", 0xF812, "thickness", 1, 1, 0, 1, 0}}},
      {"Locator_FogL", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locator);
    // A fresh node for each row, because loadFuncObj adds children and the count below must cover
    // this row alone.
    cRenderNode node;
    builder_.loadFuncObj("lamp", c.locator, &node);
    ASSERT_EQ(node.getChildNumber(), static_cast<int>(c.anchors.size()));
    for (size_t i = 0; i < c.anchors.size(); ++i) {
      const Anchor& a = c.anchors[i];
      SCOPED_TRACE(a.name);
      const iRenderNode* n = node.getChild(i);
      ASSERT_EQ(n->getType(), iRenderNode::kTYPE_ID_RENDER_NULL);
      EXPECT_STREQ(n->getName(), a.name);
      EXPECT_EQ(param(n, "id"), a.id);
      EXPECT_EQ(param(n, "flag"), 0x08000000u);
      EXPECT_EQ(param(n, a.key), a.value);
      const _sSerial::_sMatrix34& m = static_cast<const cRenderNullNode*>(n)->getLocalMatrix();
      EXPECT_FLOAT_EQ(m.m[0][0], a.first);
      EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
      EXPECT_FLOAT_EQ(m.m[0][3], a.x);
      EXPECT_FLOAT_EQ(m.m[1][3], a.y);
      EXPECT_FLOAT_EQ(m.m[2][3], a.z);
    }
  }
  // No settings file: nothing.
  cRenderNode node;
  builder_.loadFuncObj("missing", "Locator_HeadL_L", &node);
  EXPECT_EQ(node.getChildNumber(), 0);
}

// Category 0x88 is split at low byte 0x80: 0x887F gets 0x100C and 0x8880 gets 0x100D. Categories
// 0x8E and 0x90 depend on the model too: 0x8E01 moves just with the carDSC1GFA shape, and 0x9001
// needs that and a name with "TP_winshield" in it. The remaining rows keep the object's own group.
TEST_F(CarBuilderTest, SortGroupsByCategory) {
  using renderer_test::ShapeSpec;
  const struct {
    uint16_t id;
    std::vector<ShapeSpec> shapes;
    int32_t group;  // -1: the object's own
  } cases[] = {
      {0x8880, {{"m"}}, 0x100D},
      {0x8812, {{"m"}}, 0x100C},
      {0x887F, {{"m"}}, 0x100C},
      {0x8A01, {{"m"}}, 0x100D},
      {0x8501, {{"m"}}, 0x100B},
      {0x8E01, {{"visor", 2, "carDSC1GFA"}}, 0x100E},
      {0x8E01, {{"visor"}}, -1},
      {0x9001, {{"roof", 2, "carDSC1GFA", "roof_TP_winshield_0"}}, 0x100B},
      {0x9001, {{"roof", 0, "carDSC1GF", "roof_TP_winshield_0"}}, -1},
      {0x9001, {{"roof", 2, "carDSC1GFA", "roof_glass"}}, -1},
      {0x4101, {{"m"}}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.shapes[0].name);
    cCarObject object;
    object.load(build({"header"}, {c.shapes}), nullptr);
    // Read before the call, so that the -1 rows compare with what the object itself reports and
    // not with a fixed number.
    const unsigned short own = object.getSortGroup();
    EXPECT_EQ(builder_.calcSortGroup(c.id, &object), c.group < 0 ? own : static_cast<unsigned short>(c.group));
  }
}

// The car's texture file comes first, then the files of the parts, then those of the plate and
// sticker, then the lights. A part below 0x4000 such as 0x0123 counts as a tyre and lists four
// files, one per wheel.
TEST_F(CarBuilderTest, ResourcesOfACar) {
  addPart(0x0123, 0, "wheel");
  addPart(0x9401, 0, "cal");
  addPart(0x4101, 0, "body");
  addPart(0x8400, 0, "");
  addPart(0xF801, 0, "fender");
  addPart(0x12FF, 0, "emptySlot");
  addSet(0xFE01, {0x4101, 0x9401});
  carmodel_test::FakeCarPartsSeam seam;
  seam.plateFiles = {"plate.zfo", "sheet.tga"};
  seam.motFiles = {"mot.zfo"};
  // 0xFF00 is the end mark that spec() writes too. body.zfo is reached through the set 0xFE01,
  // whose other member 0x9401 is already listed and is not repeated. The empty slot, the nameless
  // 0x8400 and the functional 0xF801 add no file.
  const uint16_t parts[] = {0x12FF, 0x0123, 0x9401, 0x8400, 0xF801, 0xFE01, 0xFF00, 0x4101};
  const std::string car = dir_.path() + "/TESTCAR/";
  const std::string root = dir_.path();
  for (bool lights : {false, true}) {
    SCOPED_TRACE(lights);
    cResourceList list;
    cCarBuilder::addResource(0x0000, parts, &list, lights);
    std::vector<std::string> expected = {car + "texture.zfo", car + "wheel_FL.zfo", car + "wheel_FR.zfo",
                                         car + "wheel_RL.zfo", car + "wheel_RR.zfo", car + "cal.zfo",
                                         car + "body.zfo",    "plate.zfo",          "sheet.tga",
                                         "mot.zfo"};
    if (lights) {
      for (const char* f : {"/NUMBER_PLATE/LicensePlateLight.zfo", "/LIGHT/LightConeBlueDry.zfo", "/LIGHT/LightConeBlueRain.zfo",
                            "/LIGHT/LightConeYellowDry.zfo", "/LIGHT/LightConeYellowRain.zfo"}) {
        expected.push_back(root + f);
      }
    }
    std::vector<std::string> names;
    for (unsigned long i = 0; i < list.getResourceNumber(); ++i) {
      names.push_back(list.getResourceName(i));
      // The type follows the file's extension: .tga is an image, .zfo a scene database.
      EXPECT_EQ(list.getResourceType(i), names.back() == "sheet.tga" ? cResourceList::kTYPE_TGA_IMAGE : cResourceList::kTYPE_SCENE_DATA_BASE);
    }
    EXPECT_EQ(names, expected);
  }
  // The same list through the stand-alone car.
  cResourceList list;
  cCarBuilder::addResource(0x0005, parts, &list, false);  // an unknown car: only the plate's files
  // Two plate files and one sticker file; without a known car there is no folder, so not even
  // texture.zfo is listed.
  EXPECT_EQ(list.getResourceNumber(), 3u);
}

// The part objects, the functional objects and the light objects of a car with plate, sticker,
// lamp anchors, a window, a tyre and a caliper.
class CarBuilderObjectsTest : public CarBuilderTest {
protected:
  void SetUp() override {
    // Must run first: it creates the car record that addPart writes to.
    CarBuilderTest::SetUp();
    addPart(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body");
    addPart(0x8501, 0, "glass");
    addPart(0x0101, 0, "tire");
    addPart(0x9401, 0, "caliper");
    // Child ids from 0xF800 ask for functional nodes: 0xF801 becomes the plate, 0xF802 the
    // sticker, 0xF8FF a lamp with anchors, and 0xF8AA is an id with no object of its own. The
    // sticker's parent 0x85FF resolves to the glass part 0x8501.
    writePart(part(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body",
                   {{"Locator_License", {0x4101, 0xF801, 0, 0}, {0, 0.5f, -2}},
                    {"Locator_MOT", {0x85FF, 0xF802, 0, 0}, {0.3f, 1.2f, 0.5f}},
                    {"Locator_HeadL_L", {0x4101, 0xF8FF, 0, 0}, {0.6f, 0.6f, 2}},
                    {"Locator_HeadL_R", {0x4101, 0xF8FF, 0, 0}, {-0.6f, 0.6f, 2}},
                    {"Locator_Navi", {0x4101, 0xF8AA, 0, 0}, {0, 1, 0}}}));
    writePart(part(0x8501, 0, "glass"));
    // A tyre is looked up with a wheel suffix, so its file cannot have the plain part name. Just
    // the front left one exists here.
    writePart(part(0x0101, 0, "tire"), "tire_FL.zfo");
    writePart(part(0x9401, 0, "caliper", {}, {"CALIPER_Fr_Shape", "CALIPER_Rr_Shape"}));
    // The settings file has the name of the part that holds the locators. The left lamp gets both
    // a glare and a cone anchor, the right lamp a cone anchor alone.
    writeText("body.ini",
              "[ irradiate_effect_Locator_HeadL_L ]\ncolor_type = 2\ntrs_z = 0.1\n"
              "[ irradiate_effect_Locator_HeadL_R ]\ncolor_type = 1\n"
              "[ glare_effect_Locator_HeadL_L ]\ncolor_type = 2\n");
    // These models are shared between cars and lie under the database root, not in the car's
    // folder.
    for (const char* f : {"LIGHT/LightConeYellowDry.zfo", "LIGHT/LightConeYellowRain.zfo", "LIGHT/LightConeBlueDry.zfo",
                          "LIGHT/LightConeBlueRain.zfo", "NUMBER_PLATE/LicensePlateLight.zfo", "NUMBER_PLATE/LicensePlate.zfo",
                          "MOT/MOT.zfo"}) {
      const std::string name = std::filesystem::path(f).stem().string();
      _sSerial::_sSceneDatabase* db = mkscenedb::makeLightModel(name.c_str(), 0xFFFFFFFFu);
      writeDatabase(db, dir_.path() + "/" + f);
      db->unlink();
    }
    // Comes last, because the storage is given the list that the writes above have filled.
    loadStorage();
  }
  _sSerial::_sSceneDatabase* model(const std::string& file) const {
    return storage_.getSceneDatabase((dir_.path() + file).c_str());
  }
  // The objects refer to scene databases owned by the storage, so they are deleted before the base
  // class destroys it.
  void TearDown() override {
    for (std::vector<cCarObject*>* v : {&objects_, &cones_, &lights_}) {
      for (cCarObject* o : *v) delete o;
      v->clear();
    }
    tires_.destroy();
    CarBuilderTest::TearDown();
  }
  // Raw pointers owned by the test: the builder hands over new objects and TearDown deletes what
  // is left in these vectors.
  std::vector<cCarObject*> objects_, cones_, lights_;
  cCarTireModel tires_;
};

TEST_F(CarBuilderObjectsTest, PartAndFunctionalObjectsFollowTheirNodes) {
  carmodel_test::FakeCarPartsSeam seam;
  cRenderNullNode* root = buildTree({0x4101, 0x8501, 0x0101, 0x9401});
  // Tyre and caliper go to tires_ and not to objects_, which is why the names below list four
  // objects for four parts and two functional nodes.
  builder_.createPartsObj(&storage_, root, objects_, &tires_);
  std::vector<std::string> names;
  for (cCarObject* o : objects_) names.push_back(o->getName());
  const std::string car = dir_.path() + "/TESTCAR/";
  EXPECT_EQ(names, (std::vector<std::string>{car + "body.zfo", car + "glass.zfo", "number plate", "mot"}));
  ASSERT_EQ(objects_.size(), 4u);
  EXPECT_EQ(objects_[0]->usPartsID, 0x4101);
  // The pointers are compared, not the values: an object uses its node's matrix itself, so it
  // follows the node but must not outlive the tree.
  EXPECT_EQ(objects_[0]->getWorldMatrixPtr(), find(root, "body")->getWorldMatrix());
  EXPECT_TRUE(objects_[0]->isEnableDrawShadow());
  EXPECT_EQ(objects_[1]->getModels()[0]->getSortGroup(), 0x100B);
  EXPECT_EQ(objects_[2]->usPartsID, 0xF801);
  EXPECT_EQ(objects_[2]->getSceneDatabase(), model("/NUMBER_PLATE/LicensePlate.zfo"));
  EXPECT_TRUE(objects_[2]->isEnableClipShadow());
  EXPECT_EQ(objects_[3]->usPartsID, 0xF802);
  EXPECT_EQ(objects_[3]->getSceneDatabase(), model("/MOT/MOT.zfo"));
  // The sticker hangs on the window's locator, under the first window part.
  iRenderNode* plateNode = find(root, "Locator_License")->getChild(0);
  EXPECT_EQ(objects_[2]->getWorldMatrixPtr(), plateNode->getWorldMatrix());
  EXPECT_EQ(param(plateNode, "flag"), 0x08000000u);
  // An unknown functional id is renamed; the lamp anchors are read.
  iRenderNode* other = find(root, "Functional Object");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(param(other, "id"), 0xF8AAu);
  EXPECT_EQ(param(other, "flag"), 0x08000000u);
  // createTree leaves the lamp's functional node empty; createPartsObj reads body.ini and adds the
  // anchors. createLightObj depends on them, so it has to run after createPartsObj.
  EXPECT_EQ(tree(find(root, "Locator_HeadL_L")), "Locator_HeadL_L*(__func__?body(funcLightEffect* funcLightCone*))");
  // The tyre model: four tyres from the one model, four calipers.
  EXPECT_EQ(tires_.getCarObjectNumber(), 8u);
  EXPECT_TRUE(tires_.getCarObject(0)->isLoaded());
  EXPECT_TRUE(tires_.getCarObject(4)->isLoaded());
}

TEST_F(CarBuilderObjectsTest, WithoutTheirModelsNoPlateOrStickerObjects) {
  // No seam: the plate and sticker models are unknown.
  cRenderNullNode* root = buildTree({0x4101});
  {
    // Kept in its own block so that this seam is gone before the next one is set up.
    carmodel_test::NoCarPartsSeam none;
    builder_.createPartsObj(&storage_, root, objects_, nullptr);
  }
  ASSERT_EQ(objects_.size(), 1u);
  carmodel_test::FakeCarPartsSeam seam;
  seam.plateModel = "/NUMBER_PLATE/none.zfo";
  seam.motModel = "/MOT/none.zfo";
  builder_.createPartsObj(&storage_, root, objects_, nullptr);
  // createPartsObj appends, so the 2 is the body from each call; the plate and sticker models
  // named here are not in the storage and add nothing.
  EXPECT_EQ(objects_.size(), 2u);
}

// The anchor's colour picks the blue or yellow model: the left lamp has colour 2 and gets blue,
// the right has 1 and gets yellow. A weather that is not dry counts as rain, as the value 7 shows.
TEST_F(CarBuilderObjectsTest, ConesByColourAndWeatherNeverDrawn) {
  const struct {
    COURSE_WEATHER weather;
    const char* left;
    const char* right;
  } cases[] = {{kCOURSE_WEATHER_DRY, "/LIGHT/LightConeBlueDry.zfo", "/LIGHT/LightConeYellowDry.zfo"},
               {kCOURSE_WEATHER_RAIN, "/LIGHT/LightConeBlueRain.zfo", "/LIGHT/LightConeYellowRain.zfo"},
               {static_cast<COURSE_WEATHER>(7), "/LIGHT/LightConeBlueRain.zfo", "/LIGHT/LightConeYellowRain.zfo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    cRenderNullNode* root = buildTree({0x4101, 0x8501});
    // Run for its side effect of creating the cone anchors; the objects pile up in objects_ over
    // the three rows until TearDown.
    builder_.createPartsObj(&storage_, root, objects_, nullptr);
    cones_.clear();
    lights_.clear();
    builder_.createLightObj(&storage_, root, cones_, lights_, c.weather);
    ASSERT_EQ(cones_.size(), 2u);
    EXPECT_EQ(cones_[0]->getSceneDatabase(), model(c.left));
    EXPECT_EQ(cones_[1]->getSceneDatabase(), model(c.right));
    EXPECT_STREQ(cones_[0]->getName(), "light cone");
    EXPECT_STREQ(model(c.left)->getState(0)->shaderName.getText(), "lightCone");
    // No hinge: each cone follows its anchor.
    std::list<iRenderNode*> anchors;
    root->enumByName("funcLightCone", anchors);
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(find(root, "<closer>"), nullptr);
    ASSERT_EQ(lights_.size(), 1u);
    EXPECT_STREQ(lights_[0]->getName(), "number plate light");
    EXPECT_EQ(lights_[0]->getWorldMatrixPtr(), find(root, "Locator_License")->getChild(0)->getWorldMatrix());
    // The next row clears these vectors without deleting, so the objects go here, and the vectors
    // are emptied so that TearDown does not delete them again.
    for (cCarObject* o : cones_) delete o;
    for (cCarObject* o : lights_) delete o;
    cones_.clear();
    lights_.clear();
  }
}

// Lamps under a hinge inherit its opening turn. To keep the cones level, each cone anchor gets a
// "<closer>" child whose matrix is the inverse of the turn above it, and the cone follows that
// child.
TEST_F(CarBuilderObjectsTest, ConesUnderAHingeUndoTheirParentsTurn) {
  addPart(0x5001, cCarBuilder::kFLAG_HAS_LOCATOR, "pod");
  writePart(part(0x4101, cCarBuilder::kFLAG_HAS_LOCATOR, "body", {{"Locator_RetracL", {0x4101, 0x5001, 0, 60}, {0, 1, 1}}}));
  mkscenedb::CarPart pod = part(0x5001, cCarBuilder::kFLAG_HAS_LOCATOR, "pod",
                                {{"Locator_HeadL_L", {0x5001, 0xF8FF, 0, 0}, {0.5f, 0, 0}},
                                 {"Locator_HeadL_R", {0x5001, 0xF8FF, 0, 0}, {-0.5f, 0, 0}}});
  _sSerial::_sSceneDatabase* db = mkscenedb::makeCarPart(pod, 1.0f);
  // The right lamp's locator is flattened to nothing: a singular turn.
  _sSerial::_sBone* right = db->getSkeleton(0)->getBoneByName("Locator_HeadL_R");
  // With the diagonal at zero the locator's turn has no inverse, which forces the fallback checked
  // below.
  for (int r = 0; r < 3; ++r) right->mtxLocal.m[r][r] = 0.0f;
  writeDatabase(db, carDir() + "/pod.zfo");
  db->unlink();
  // The right lamp's section holds nothing but a default value. It has to be there, because a cone
  // anchor is made from the section's presence.
  writeText("pod.ini", "[ irradiate_effect_Locator_HeadL_L ]\ncolor_type = 2\n[ irradiate_effect_Locator_HeadL_R ]\ntrs_x = 0\n");
  // SetUp has already loaded the first body model, so the storage is emptied and filled again to
  // pick up the rewritten files.
  storage_.destroy();
  loadStorage();
  cRenderNullNode* root = buildTree({0x4101, 0x5001});
  builder_.createPartsObj(&storage_, root, objects_, nullptr);
  builder_.createLightObj(&storage_, root, cones_, lights_, kCOURSE_WEATHER_DRY);
  ASSERT_EQ(cones_.size(), 2u);
  std::list<iRenderNode*> closers;
  root->enumByName("<closer>", closers);
  ASSERT_EQ(closers.size(), 2u);
  for (iRenderNode* closer : closers) {
    const iRenderNode* cone = closer->getParent();
    ASSERT_STREQ(cone->getName(), "funcLightCone");
    // Upwards from the closer stand the cone anchor, the lamp's functional node and then the
    // locator.
    const std::string locator = cone->getParent()->getParent()->getName();
    SCOPED_TRACE(locator);
    const _sSerial::_sMatrix34& local = static_cast<cRenderNullNode*>(closer)->getLocalMatrix();
    const _sSerial::_sMatrix34& parent = *cone->getParent()->getWorldMatrix();
    // The closer turns and does not move, so the cone stays at its anchor's position.
    for (int r = 0; r < 3; ++r) EXPECT_FLOAT_EQ(local.m[r][3], 0.0f);
    // Where the turn cannot be inverted, the closer is the identity.
    if (locator == "Locator_HeadL_R") {
      for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(local.m[r][k], r == k ? 1.0f : 0.0f);
      }
      // The product below would be zero for this lamp, not the identity.
      continue;
    }
    // The parent's turn (60 degrees about x) times the closer's matrix is no turn.
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) {
        float sum = 0;
        // For the y axis at 60 degrees this is 0.5 * 0.5 + 0.866 * 0.866, which is 1.
        for (int j = 0; j < 3; ++j) sum += parent.m[r][j] * local.m[j][k];
        EXPECT_NEAR(sum, r == k ? 1.0f : 0.0f, 1e-5f) << r << k;
      }
    }
    // The cone follows the closer, whose world matrix is already computed.
    EXPECT_EQ(cones_[0]->getWorldMatrixPtr() == closer->getWorldMatrix() ||
                  cones_[1]->getWorldMatrixPtr() == closer->getWorldMatrix(),
              true);
    // Without the closer this would be the cosine of 60 degrees, 0.5.
    EXPECT_NEAR(closer->getWorldMatrix()->m[1][1], 1.0f, 1e-5f);
  }
}

}  // namespace
