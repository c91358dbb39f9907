// The animation library object: its name and versions, one registration and a new one after
// withdrawal, the class tree it owns, and the version a stream records for it.
#include <gtest/gtest.h>

#include <string>

#include "animation/AnimDatabase.h"
#include "animation/Libpelu.h"
#include "animation/tests/AnimTestSupport.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/ObjectSystem.h"

namespace {

using namespace anim_test;
using pelu::Libpelu;

class PeluLibrary : public AnimFramework {};

TEST_F(PeluLibrary, NamesItselfAndTakesVersions1001To1003) {
  const kormelin::LibraryBase* library = Libpelu::getLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_STREQ(library->getLibraryName(), "pelu");
  EXPECT_EQ(library->getVersion(), 1003);
  const struct {
    int version;
    bool taken;
  } cases[] = {{1000, false}, {1001, true}, {1002, true}, {1003, true}, {1004, false}, {0, false}, {-1003, false}};
  for (const auto& c : cases) EXPECT_EQ(library->testVersion(c.version), c.taken) << c.version;
}

TEST_F(PeluLibrary, RegistersOnceAndAgainAfterWithdrawal) {
  kormelin::LibraryBase* library = Libpelu::getLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(Libpelu::getLibrary(), library);
  EXPECT_EQ(system().getLibraryByName("pelu"), library);
  Libpelu::registerLibrary();  // exists: nothing new
  EXPECT_EQ(Libpelu::_pLibrary, library);

  EXPECT_NE(Libpelu::unregisterLibrary(), 0);
  EXPECT_EQ(Libpelu::_pLibrary, nullptr);
  EXPECT_EQ(system().getLibraryByName("pelu"), nullptr);
  EXPECT_EQ(Libpelu::unregisterLibrary(), 0);  // nothing left to withdraw

  kormelin::LibraryBase* again = Libpelu::getLibrary();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(system().getLibraryByName("pelu"), again);
  EXPECT_EQ(again->getVersion(), 1003);
}

// Every class of the schema, under its parent, in the library; only the curve base makes no
// objects.
TEST_F(PeluLibrary, OwnsTheSchemaClassTree) {
  const struct {
    const char* name;
    const char* parent;
    bool concrete;
  } classes[] = {
      {"pelu::AnimCurve", "kormelin::Object", false},
      {"pelu::AnimCurveFloat", "pelu::AnimCurve", true},
      {"pelu::AnimCurveFloatPlot", "pelu::AnimCurve", true},
      {"pelu::AnimCurveShort", "pelu::AnimCurve", true},
      {"pelu::AnimCurveShortPlot", "pelu::AnimCurve", true},
      {"pelu::SceneElementProperty", "kormelin::Object", true},
      {"pelu::SceneNodeProperty", "pelu::SceneElementProperty", true},
      {"pelu::CameraProperty", "pelu::SceneElementProperty", true},
      {"pelu::ModelNodeProperty", "pelu::SceneNodeProperty", true},
      {"pelu::CustomParameter", "pelu::SceneElementProperty", true},
      {"pelu::CustomParameterSetProperty", "kormelin::Object", true},
      {"pelu::SceneProperty", "kormelin::Object", true},
      {"pelu::AnimDatabase", "kormelin::Object", true},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(c.name);
    const kormelin::ClassObject* cls = byName(c.name);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->_pOwnerLibrary, Libpelu::getLibrary());
    ASSERT_NE(cls->_pSuperClass, nullptr);
    EXPECT_STREQ(cls->_pSuperClass->_pName, c.parent);
    EXPECT_EQ(cls->isConcrete(), c.concrete);
    EXPECT_EQ(cls->getClassRequirement(), 1);
    kormelin::Object* made = cls->_create();
    EXPECT_EQ(made != nullptr, c.concrete);
    if (made == nullptr) continue;
    EXPECT_EQ(made->_pRTTI, cls);
    made->unlink();
  }
}

// A stream names the library with version 1003; a reader that checks libraries takes the
// versions the library takes and refuses the others.
TEST_F(PeluLibrary, StreamsRecordVersion1003AndCheckedReadersRefuseOthers) {
  auto* db = make<pelu::AnimDatabase>();
  db->_pSceneProperty = make<pelu::SceneProperty>();
  const Bytes s = streamOf(db);
  db->unlink();
  const size_t at = find(s, std::string("\x05pelu\0", 6));
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(kormelin_test::word32(s, at + 6), 1003u);

  kormelin::ChunkProcessorBinary::_verifyClass = true;
  for (const auto& [version, taken] :
       {std::pair{1000u, false}, {1001u, true}, {1002u, true}, {1003u, true}, {1004u, false}}) {
    SCOPED_TRACE(version);
    kormelin::Object* root = rootOf(withPeluVersion(s, version));
    EXPECT_EQ(root != nullptr, taken) << DiagnosisLog::all();
    if (root != nullptr) root->unlink();
  }
}

}  // namespace
