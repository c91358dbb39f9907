# game/effect: the race effects and lighting: the race lighter and its configuration (schema
# library LibRaceLighter), the sprite arrays and texture-rectangle tables, the shared effect
# resources, the tyre marks, the birds and the course rain; the effect manager with its per-car
# emitters, lamps, shimmer emitter and side paths, the after-fire and the car aura; the photo
# captor and the automatic race photos (the texture read in opengl/), the photo compressor, the
# course time records, the countdown and time-extended effects.
list(APPEND GAME_SOURCES
  effect/ActorEmitter.cpp
  effect/ActorEmitter_lamps.cpp
  effect/ActorEmitter_sparks.cpp
  effect/Bird.cpp
  effect/BirdGroup.cpp
  effect/BlackMark.cpp
  effect/BlackMark_draw.cpp
  effect/CarAura.cpp
  effect/CourseRain.cpp
  effect/EasySSCaptor.cpp
  effect/EffStartCount.cpp
  effect/EffTimeExtended.cpp
  effect/Crow.cpp
  effect/EffectManager.cpp
  effect/EffectManager_draw.cpp
  effect/EffectManager_sidepath.cpp
  effect/EffectResource.cpp
  effect/HeadLight.cpp
  effect/Kite.cpp
  effect/LibRaceLighter.cpp
  effect/RaceLighter.cpp
  effect/RaceLighter_light.cpp
  effect/RaceLighter_mirror.cpp
  effect/SSCaptor.cpp
  effect/SSCaptor_scene.cpp
  effect/SSCompressor.cpp
  effect/ShimmerEmitter.cpp
  effect/SpriteArray.cpp
  effect/SwitchModel.cpp
  effect/TimeRecord.cpp
  effect/TireMarkManager.cpp
  effect/TopmostSpriteArray.cpp
  effect/UVTable.cpp
  effect/VostAfterFire.cpp
  effect/opengl/SSCaptor_gl.cpp
)
