// The race test's shader-editor pages: a course light moved to the next free path point (wrapping
// both ways, nothing when every point is taken or the path has fewer than two points), "ADD" on a
// lit point, and "copy to rivalscene" keeping the name and the character fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/course/CourseLight.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/tests/scenery/SceneryFixture.h"

namespace {

using SerialShaderConfig::cShaderConfig;
using SerialShaderConfig::cShaderConfigBlender;

void lightAt(cCourseLight& lights, uint32_t point) {
  cCourseLight::sLight light{};
  light.ulPathPoint = point;
  light.v3Direction = {0.5f, -0.5f, 0.0f};
  light.fDirectionRange = 7.0f;
  light.fIntensityRange = 3.0f;
  lights.appendLight(light);
}

struct MoveCase {
  std::vector<uint32_t> lit;
  uint32_t from;
  int32_t step;
  uint32_t points;
  bool moved;
  uint32_t to;
};

TEST(RaceTestCourseLights, ALightMovesToTheNextFreePointOrStays) {
  const MoveCase cases[] = {
      {{9}, 9, +1, 10, true, 0},           // forward from the last point wraps to 0
      {{0}, 0, -1, 10, true, 9},           // backward from 0 wraps to the last point
      {{3, 4, 5}, 3, +1, 10, true, 6},     // lit points are passed over
      {{0, 1, 2}, 1, +1, 3, false, 0},     // every other point is taken: n - 1 tries, no move
      {{0}, 0, +1, 1, false, 0},           // one path point
      {{0}, 0, +1, 0, false, 0},           // no path
      {{4}, 2, +1, 10, false, 0},          // no light at the point
  };
  for (const MoveCase& c : cases) {
    cCourseLight lights;
    for (uint32_t p : c.lit) lightAt(lights, p);
    uint32_t to = 12345;
    EXPECT_EQ(seqRaceTest::moveCourseLight(lights, c.from, c.step, c.points, to), c.moved) << c.from << " by " << c.step;
    EXPECT_EQ(lights.getLightNumber(), c.lit.size()) << "a move neither adds nor drops a light";
    if (!c.moved) {
      EXPECT_EQ(to, 12345u);
      continue;
    }
    EXPECT_EQ(to, c.to);
    EXPECT_FALSE(lights.isExistPathPoint(c.from));
    const cCourseLight::sLight* moved = lights.getLightByPathPoint(c.to);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->fDirectionRange, 7.0f) << "the record travels with the light";
    EXPECT_EQ(moved->v3Direction.x, 0.5f);
  }
}

TEST(RaceTestCourseLights, AddTwiceOnOnePointGivesOneLightAndOneItem) {
  cCourseLight lights;
  EXPECT_TRUE(seqRaceTest::addCourseLight(lights, 17)) << "a new point wants a list item";
  EXPECT_FALSE(seqRaceTest::addCourseLight(lights, 17)) << "a lit point wants none";
  ASSERT_EQ(lights.getLightNumber(), 1u);
  const cCourseLight::sLight* light = lights.getLightByPathPoint(17);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->v3Direction.y, -1.0f);
  EXPECT_EQ(light->fDirectionRange, 20.0f);
  EXPECT_EQ(light->fIntensityRange, 10.0f);
  EXPECT_EQ(light->v3Offset.y, 2.0f);
  EXPECT_FLOAT_EQ(light->fDirectionBlend, 0.95f);
}

class RaceTestRivalCopy : public scenerytest::SceneryFixture {
protected:
  cShaderConfig* config(const char* name, float base) {
    auto* c = static_cast<cShaderConfig*>(cShaderConfig::getClassObject()->_create());
    c->sName.format("%s", name);
    c->fCourseDistanceScale = base;
    c->v3CourseSunColor = {base, base + 1.0f, base + 2.0f};
    c->fCarFogScale = base + 3.0f;
    c->v3CarFresnelScale = {base + 4.0f, 0.0f, 0.0f};
    c->v3EffectShadowColor = {base + 5.0f, 0.0f, 0.0f};
    c->fCharacterAmbientLightIntensity = base + 6.0f;
    c->fCharacterBoundaryWidth = base + 7.0f;
    return c;
  }
};

TEST_F(RaceTestRivalCopy, CopiesCourseAndCarFieldsButKeepsNameAndCharacter) {
  cShaderConfigBlender* blender = make<cShaderConfigBlender>();
  blender->initialize(500.0f);
  blender->addConfig(config("day", 10.0f));
  blender->addConfig(config("rivalscene", 100.0f));
  const uint32_t day = blender->getConfigIndexByName("day");
  const uint32_t rival = blender->getConfigIndexByName("rivalscene");
  ASSERT_NE(rival, cShaderConfigBlender::kNoConfig);
  EXPECT_FALSE(seqRaceTest::copyToRivalScene(*blender, rival)) << "onto itself";
  ASSERT_TRUE(seqRaceTest::copyToRivalScene(*blender, day));
  const cShaderConfig* to = blender->getConfig(rival);
  EXPECT_STREQ(to->sName.getText(), "rivalscene");
  EXPECT_EQ(to->fCourseDistanceScale, 10.0f);
  EXPECT_EQ(to->v3CourseSunColor.z, 12.0f);
  EXPECT_EQ(to->fCarFogScale, 13.0f);
  EXPECT_EQ(to->v3CarFresnelScale.x, 14.0f);
  EXPECT_EQ(to->v3EffectShadowColor.x, 15.0f);
  EXPECT_EQ(to->fCharacterAmbientLightIntensity, 106.0f) << "character fields stay";
  EXPECT_EQ(to->fCharacterBoundaryWidth, 107.0f);

  cShaderConfigBlender* without = make<cShaderConfigBlender>();
  without->initialize(500.0f);
  without->addConfig(config("day", 1.0f));
  EXPECT_FALSE(seqRaceTest::copyToRivalScene(*without, 0));
}

}  // namespace
