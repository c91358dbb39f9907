// The scene database holder: private copies per holder, shapes regrouped by fill type, bones
// showing the copied models; and, with the renderer's drivers on the tests' Mesa, attaching
// with skipped names and the fallback, detaching by prefix, resetting and re-attaching.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/course/SceneDatabasePtr.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "game/tests/course/CourseObjectsSupport.h"
#include "game/tests/renderer/RendererFixture.h"

namespace {

using namespace courseobjects_test;

// Two models, each shape on its own display list, and a skeleton showing both.
struct Graph {
  _sSceneDatabase* db;
  std::vector<_sState*> states;
  _sShapeHeader* mixed;  // fill types 2, 0, 1, 0, 3, 4
  _sShapeHeader* plain;
  _sSkeleton* skeleton;
};

Graph makeGraph(const char* name) {
  Graph g;
  g.db = scenedb_test::database(name);
  const unsigned char fills[] = {2, 0, 1, 0, 3, 4};
  std::vector<ShapeSpec> shapes;
  for (int i = 0; i < 6; ++i) {
    const std::string n = "fill" + std::to_string(i);
    g.states.push_back(addState(g.db, n.c_str(), "bgV", fills[i]));
    shapes.push_back({g.states.back(), boxCorners({0, 0, 0}, {1, 1, float(i + 1)})});
  }
  g.mixed = addModel(g.db, "mixed", shapes);
  g.plain = addModel(g.db, "plain", {{g.states[1], boxCorners({0, 0, 0}, {1, 1, 1})}});
  g.skeleton = addSkeleton(g.db, "pieces",
                           {{"a", g.mixed, _sMatrix34::unit}, {"none", nullptr, _sMatrix34::unit}, {"b", g.plain, translation(5, 0, 0)}});
  return g;
}

class SceneDatabaseHolder : public scenedb_test::SceneDatabaseFramework {};

TEST_F(SceneDatabaseHolder, CopiesAreRegroupedByFillTypeAndRewired) {
  Graph g = makeGraph("graph");
  {
    cSceneDatabasePtr holder;
    holder._pDatabase = g.db;
    holder.createClones(g.db);
    _sShapeHeader* copy = holder._cShapeHeaderClones.find(g.mixed);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, g.mixed);
    ASSERT_EQ(copy->getShapeNumber(), 6);
    // Groups by fill type modulo 3, source order kept inside a group: sources 1, 3, 4 (fill
    // 0, 0, 3), then 2, 5 (1, 4), then 0 (2).
    const int order[] = {1, 3, 4, 2, 5, 0};
    for (int k = 0; k < 6; ++k) {
      const _sShape* shape = copy->getShape(k);
      const _sShape* source = g.mixed->getShape(order[k]);
      EXPECT_EQ(shape->displayList, source->displayList) << k;
      EXPECT_EQ(shape->state, holder._cStateClones.find(source->state)) << k;
      EXPECT_NE(shape->state, source->state) << k;
    }
    // The copy was initialised: its counts cover the new shapes (the engine's own rule).
    EXPECT_EQ(copy->opaqueShapeNumber + copy->alphaTestShapeNumber + copy->transparentShapeNumber, 6);
    EXPECT_EQ(copy->transparentShapeNumber, 1);
    // The database's own header is untouched.
    EXPECT_EQ(g.mixed->getShape(0)->state, g.states[0]);
    // The skeleton copy shows the header copies; a bone without a model stays without.
    ASSERT_EQ(holder._vpSkeleton.size(), 1u);
    _sSkeleton* skeleton = holder._vpSkeleton[0];
    EXPECT_NE(skeleton, g.skeleton);
    EXPECT_EQ(skeleton->getBone(0)->shapeHeader, copy);
    EXPECT_EQ(skeleton->getBone(1)->shapeHeader, nullptr);
    EXPECT_EQ(skeleton->getBone(2)->shapeHeader, holder._cShapeHeaderClones.find(g.plain));
    EXPECT_EQ(g.skeleton->getBone(0)->shapeHeader, g.mixed);
    // A second run finds the same copies.
    holder.createClones(g.db);
    EXPECT_EQ(holder._cShapeHeaderClones.find(g.mixed), copy);
    EXPECT_EQ(holder._vpSkeleton.size(), 1u);
    EXPECT_EQ(holder._cStateClones.size(), 6u);
  }
  g.db->unlink();
}

TEST_F(SceneDatabaseHolder, TwoHoldersOwnSeparateCopies) {
  Graph g = makeGraph("graph");
  {
    cSceneDatabasePtr a, b;
    a.createClones(g.db);
    b.createClones(g.db);
    for (_sState* s : g.states) {
      ASSERT_NE(a._cStateClones.find(s), nullptr);
      EXPECT_NE(a._cStateClones.find(s), b._cStateClones.find(s));
    }
    // Renaming one holder's copy leaves the other's and the database's.
    a._cStateClones.find(g.states[0])->shaderName.set("changed");
    EXPECT_STREQ(b._cStateClones.find(g.states[0])->shaderName.getText(), "bgV");
    EXPECT_STREQ(g.states[0]->shaderName.getText(), "bgV");
  }
  g.db->unlink();
}

class RecordingDebugger : public debugger_fake::QuietDebugger {
public:
  void printf(const _sSerial::_sColor8&, const char* format, ...) override {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

class SceneDatabaseHolderOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db_ = scenedb_test::database("pieces");
    const char* const names[][2] = {{"downhill_road", "bgV"}, {"downhill_rail", "bgVN"}, {"hillclimb_tree", "bgTree"},
                                    {"wall", "courseError"},   {"shadow", "roadShadow"},  {"odd", "noSuchShader"}};
    for (const auto& n : names) states_.push_back(addState(db_, n[0], n[1]));
    std::vector<ShapeSpec> shapes;
    for (_sState* s : states_) shapes.push_back({s, boxCorners({0, 0, 0}, {1, 1, 1})});
    addModel(db_, "all", shapes);
  }
  void TearDown() override {
    holder_.reset();
    other_.reset();
    if (renderer_ != nullptr) renderer_->pRendererDebugger = nullptr;
    if (db_ != nullptr) db_->unlink();
    RendererFixture::TearDown();
  }
  cShaderDriverManager* drivers() { return renderer_->getShaderDriverManager(); }
  std::unique_ptr<cSceneDatabasePtr> makeHolder() {
    auto h = std::make_unique<cSceneDatabasePtr>();
    h->_pDatabase = db_;
    h->createClones(db_);
    h->_setSkipShaderName.insert("roadShadow");
    return h;
  }
  _sState* copyOf(cSceneDatabasePtr& h, int i) { return h._cStateClones.find(states_[static_cast<size_t>(i)]); }
  std::vector<std::string> attachedNames(const cSceneDatabasePtr& h) {
    std::vector<std::string> names;
    for (const _sState* s : h._vpAttachedState) names.push_back(s->getName());
    return names;
  }

  _sSceneDatabase* db_ = nullptr;
  std::vector<_sState*> states_;
  std::unique_ptr<cSceneDatabasePtr> holder_, other_;
  tShaderOptions options_{{512, 1}};
  tShaderOptions otherOptions_{{513, 1}};
};

TEST_F(SceneDatabaseHolderOnMesa, DriversKnowTheCourseNamesAndNoShadowType) {
  struct Known {
    const char* name;
    bool exists;
  };
  const Known names[] = {{"bgV", true},         {"bgVN", true},        {"bgTree", true}, {"courseError", true},
                         {"roadRefV", true},    {"roadShadow", false}, {"noSuchShader", false}};
  for (const Known& k : names) EXPECT_EQ(drivers()->isExist(k.name), k.exists) << k.name;
}

TEST_F(SceneDatabaseHolderOnMesa, AttachingSkipsNamesFallsBackAndBindsOnlyTheHoldersCopies) {
  RecordingDebugger debugger;
  renderer_->pRendererDebugger = &debugger;
  holder_ = makeHolder();
  other_ = makeHolder();
  EXPECT_TRUE(holder_->setShader(&options_, "bgV"));
  EXPECT_EQ(holder_->_pShaderOption, &options_);
  EXPECT_EQ(attachedNames(*holder_),
            (std::vector<std::string>{"downhill_road", "downhill_rail", "hillclimb_tree", "wall", "odd"}));
  for (int i : {0, 1, 2, 3, 5}) EXPECT_NE(copyOf(*holder_, i)->driverObject, nullptr) << i;
  // The skipped shadow state gets no driver; the other holder and the database none at all.
  EXPECT_EQ(copyOf(*holder_, 4)->driverObject, nullptr);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(copyOf(*other_, i)->driverObject, nullptr) << i;
    EXPECT_EQ(states_[static_cast<size_t>(i)]->driverObject, nullptr) << i;
  }
  // The unknown shader became the fallback with a neutral "zuvoSA_air", and the debugger was told.
  _sState* odd = copyOf(*holder_, 5);
  EXPECT_STREQ(odd->shaderName.getText(), "bgV");
  bool air = false;
  for (int32_t p = 0; p < odd->userParameter._size; ++p) {
    const _sSerial::_sParameter& parameter = odd->userParameter._pData[p];
    if (std::strcmp(parameter.getName(), "zuvoSA_air") != 0) continue;
    air = true;
    const _sSerial::_sVector4d& v = parameter.getValue().getColor();
    EXPECT_EQ(v.x + v.y + v.z + v.w, 0.0f);
  }
  EXPECT_TRUE(air);
  EXPECT_STREQ(states_[5]->shaderName.getText(), "noSuchShader");
  ASSERT_EQ(debugger.lines.size(), 2u);
  EXPECT_NE(debugger.lines[0].find("pieces"), std::string::npos);
  EXPECT_NE(debugger.lines[0].find("odd"), std::string::npos);
  EXPECT_NE(debugger.lines[1].find("noSuchShader"), std::string::npos);
  // The other holder attaches with its own options, separately.
  EXPECT_TRUE(other_->setShader(&otherOptions_, "bgV"));
  EXPECT_NE(copyOf(*other_, 0)->driverObject, nullptr);
  EXPECT_NE(copyOf(*other_, 0)->driverObject, copyOf(*holder_, 0)->driverObject);
  // A second call appends nothing: every state has its binding already.
  EXPECT_TRUE(holder_->setShader(&options_, "bgV"));
  EXPECT_EQ(holder_->_vpAttachedState.size(), 5u);
}

TEST_F(SceneDatabaseHolderOnMesa, DetachByPrefixResetAndClear) {
  holder_ = makeHolder();
  holder_->setShader(&options_, "bgV");
  holder_->detachShader("downhill_");
  EXPECT_EQ(attachedNames(*holder_), (std::vector<std::string>{"hillclimb_tree", "wall", "odd"}));
  EXPECT_EQ(copyOf(*holder_, 0)->driverObject, nullptr);
  EXPECT_EQ(copyOf(*holder_, 1)->driverObject, nullptr);
  EXPECT_NE(copyOf(*holder_, 2)->driverObject, nullptr);
  // The prefix is tested against the state's own name, not its shader's.
  holder_->detachShader("bg");
  EXPECT_EQ(holder_->_vpAttachedState.size(), 3u);
  // Reset brings the hidden states back (the skipped one still stays out).
  EXPECT_TRUE(holder_->resetShader());
  EXPECT_EQ(attachedNames(*holder_),
            (std::vector<std::string>{"downhill_road", "downhill_rail", "hillclimb_tree", "wall", "odd"}));
  EXPECT_NE(copyOf(*holder_, 0)->driverObject, nullptr);
  EXPECT_EQ(copyOf(*holder_, 4)->driverObject, nullptr);
  EXPECT_EQ(holder_->_pShaderOption, &options_);
  // An empty prefix detaches everything.
  holder_->detachShader("");
  EXPECT_TRUE(holder_->_vpAttachedState.empty());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(copyOf(*holder_, i)->driverObject, nullptr) << i;
  holder_->resetShader();
  EXPECT_TRUE(holder_->clearShader());
  EXPECT_TRUE(holder_->_vpAttachedState.empty());
  EXPECT_EQ(copyOf(*holder_, 2)->driverObject, nullptr);
  // With a null database only the listed states are attached again.
  holder_->setShader(&options_, "bgV");
  holder_->detachShader("wall");
  holder_->setShader(nullptr, &options_, "bgV");
  EXPECT_EQ(holder_->_vpAttachedState.size(), 4u);
  EXPECT_EQ(copyOf(*holder_, 3)->driverObject, nullptr);
}

}  // namespace
