# game/effect: the race effects and lighting: the race lighter and its configuration (schema
# library LibRaceLighter), the sprite arrays and texture-rectangle tables, the shared effect
# resources, the tyre marks, the birds and the course rain; the effect manager with its per-car
# emitters, lamps, shimmer emitter and side paths, the after-fire and the car aura.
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
  effect/ShimmerEmitter.cpp
  effect/SpriteArray.cpp
  effect/SwitchModel.cpp
  effect/TireMarkManager.cpp
  effect/TopmostSpriteArray.cpp
  effect/UVTable.cpp
  effect/VostAfterFire.cpp
)
