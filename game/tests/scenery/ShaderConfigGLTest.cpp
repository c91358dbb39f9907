// The blender with the renderer set up whole on the tests' Mesa: a blender made while the
// renderer runs finds its three drivers by name, load(true) gives every driver's getters, the
// renderer's light directions and its sun-visibility scale the current set's values, and save
// reads them back into an equal set.
#include <gtest/gtest.h>

#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/ZorletaShader.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/tests/renderer/RendererFixture.h"

namespace {

using SerialShaderConfig::cShaderConfig;
using SerialShaderConfig::cShaderConfigBlender;
using Vec = _sSerial::_sVector3d;

// Takes one blender round a full circle with the running renderer: a default set is edited, made
// current, loaded into the drivers and lights, compared through their getters and saved into a new
// set. Values go from set 3 to the blender's current set by update, from there to the renderer by
// load, and back into the new set by save, so the calls must come in that order. They are copied
// and not computed on the way, which is why the comparisons are exact.
class ShaderConfigBlenderOnMesa : public renderer_test::RendererFixture {};

void expectVec(const Vec& got, const Vec& want) {
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.z, want.z);
}

TEST_F(ShaderConfigBlenderOnMesa, LoadAndSaveGoThroughTheRenderersOwnDrivers) {
  // Made straight from the class object, so the test holds the reference itself and has to give it
  // back with unlink at the end.
  auto* b = static_cast<cShaderConfigBlender*>(cShaderConfigBlender::getClassObject()->_create());
  ASSERT_NE(b, nullptr);
  ASSERT_NE(renderer_->pCarShader, nullptr);
  EXPECT_EQ(b->getCarShader(), renderer_->pCarShader);
  EXPECT_EQ(b->getCourseShader(), renderer_->pCourseShader);
  EXPECT_EQ(b->getZorletaShader(), renderer_->pZorletaShader);

  // initialize comes first because createDefaultConfigs puts its events on the tracks that
  // initialize makes. The defaults leave set 0 current, so set 3 still has to be chosen below.
  b->initialize(200.0f);
  b->createDefaultConfigs();
  cShaderConfig* set = b->getConfig(3u);
  set->v3CourseSunDirection = {0.0f, -0.6f, 0.8f};
  set->v3CourseShadowMapLightDirection = {0.8f, -0.6f, 0.0f};
  set->fCourseWhiteScale = 0.625f;
  set->fCarFogScale = 0.0025f;
  set->v3CarFogColor = {0.25f, 0.5f, 0.75f};
  set->v4CarSpecularModulator = {0.5f, 2.0f, 9.0f, 9.0f};
  set->fCourseDistanceScale = 0.003f;
  set->v3CourseMieColor = {0.1f, 0.2f, 0.3f};
  set->fCharacterCameraLightIntensity = 0.875f;
  set->v3CharacterFresnelColor = {0.5f, 0.25f, 0.125f};
  // The car's shadow and fresnel scales come from the static set and not from the set given to
  // update, so both indices name set 3.
  b->setStaticConfigIndex(3);
  // Copies set 3 into the current set; an edit made to set 3 after this line would not reach load.
  b->update(3u);
  b->load(true);

  const cShaderConfig& cur = *b->getConfig();
  // Light 0 carries the sun direction and light 1 the shadow-map light's; they are sent because
  // load was given true.
  expectVec(renderer_->getLightDirection(cRenderer::kLIGHT_0), cur.v3CourseSunDirection);
  expectVec(renderer_->getLightDirection(cRenderer::kLIGHT_1), cur.v3CourseShadowMapLightDirection);
  EXPECT_EQ(renderer_->fSunVisibilityScale, 0.625f);
  const cCarShader* car = renderer_->pCarShader;
  EXPECT_EQ(car->getFogScale(), 0.0025f);
  expectVec(car->getFogColor(), {0.25f, 0.5f, 0.75f});
  expectVec(car->getShadowScale(), cur.v3CarShadowScale);
  expectVec(car->getFresnelScale(), cur.v3CarFresnelScale);
  EXPECT_EQ(car->getSpecularModulator().x, 0.5f);
  EXPECT_EQ(car->getSpecularModulator().y, 2.0f);
  const cCourseShader* course = renderer_->pCourseShader;
  EXPECT_EQ(course->getDistanceScale(), 0.003f);
  expectVec(course->getMieColor(), {0.1f, 0.2f, 0.3f});
  expectVec(course->getRayleighColor(), cur.v3CourseRayleighColor);
  expectVec(course->getSunColor(), cur.v3CourseSunColor);
  const cZorletaShader* character = renderer_->pZorletaShader;
  EXPECT_EQ(character->getCameraLightIntensity(), 0.875f);
  EXPECT_EQ(character->getAmbientLightIntensity(), cur.fCharacterAmbientLightIntensity);
  EXPECT_EQ(character->getFresnelScale(), cur.fCharacterFresnelScale);
  EXPECT_EQ(character->getFresnelBias(), cur.fCharacterFresnelBias);
  EXPECT_EQ(character->getBinarizeDiffuseThreshold(), cur.fCharacterBinarizeDiffuseThreshold);
  EXPECT_EQ(character->getBoundaryWidth(), cur.fCharacterBoundaryWidth);
  expectVec(character->getFresnelColor(), {0.5f, 0.25f, 0.125f});

  auto* back = static_cast<cShaderConfig*>(cShaderConfig::getClassObject()->_create());
  // save fills x and y of the modulator and leaves z and w alone. A new set has 0 in z, so the 9
  // put here shows after save that z was not written.
  back->v4CarSpecularModulator = {0.0f, 0.0f, 9.0f, 9.0f};
  back->save(b->getCarShader(), b->getCourseShader(), b->getZorletaShader(), true);
  expectVec(back->v3CourseSunDirection, cur.v3CourseSunDirection);
  expectVec(back->v3CourseShadowMapLightDirection, cur.v3CourseShadowMapLightDirection);
  EXPECT_EQ(back->fCourseDistanceScale, cur.fCourseDistanceScale);
  expectVec(back->v3CourseSunColor, cur.v3CourseSunColor);
  expectVec(back->v3CourseMieColor, cur.v3CourseMieColor);
  expectVec(back->v3CourseRayleighColor, cur.v3CourseRayleighColor);
  EXPECT_EQ(back->fCourseWhiteScale, cur.fCourseWhiteScale);
  EXPECT_EQ(back->fCarFogScale, cur.fCarFogScale);
  expectVec(back->v3CarFogColor, cur.v3CarFogColor);
  expectVec(back->v3CarShadowScale, cur.v3CarShadowScale);
  expectVec(back->v3CarFresnelScale, cur.v3CarFresnelScale);
  EXPECT_EQ(back->v4CarSpecularModulator.x, cur.v4CarSpecularModulator.x);
  EXPECT_EQ(back->v4CarSpecularModulator.y, cur.v4CarSpecularModulator.y);
  EXPECT_EQ(back->v4CarSpecularModulator.z, 9.0f);
  EXPECT_EQ(back->fCharacterAmbientLightIntensity, cur.fCharacterAmbientLightIntensity);
  EXPECT_EQ(back->fCharacterCameraLightIntensity, cur.fCharacterCameraLightIntensity);
  expectVec(back->v3CharacterFresnelColor, cur.v3CharacterFresnelColor);
  EXPECT_EQ(back->fCharacterFresnelScale, cur.fCharacterFresnelScale);
  EXPECT_EQ(back->fCharacterFresnelBias, cur.fCharacterFresnelBias);
  EXPECT_EQ(back->fCharacterBinarizeDiffuseThreshold, cur.fCharacterBinarizeDiffuseThreshold);
  EXPECT_EQ(back->fCharacterBoundaryWidth, cur.fCharacterBoundaryWidth);
  back->unlink();
  b->unlink();
}

}  // namespace
