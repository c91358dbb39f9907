# game/effect: the race effects and lighting: the race lighter and its configuration (schema
# library LibRaceLighter), the sprite arrays and texture-rectangle tables, the shared effect
# resources, the tyre marks, the birds and the course rain.
list(APPEND GAME_SOURCES
  effect/Bird.cpp
  effect/BirdGroup.cpp
  effect/BlackMark.cpp
  effect/BlackMark_draw.cpp
  effect/CourseRain.cpp
  effect/Crow.cpp
  effect/EffectResource.cpp
  effect/Kite.cpp
  effect/LibRaceLighter.cpp
  effect/RaceLighter.cpp
  effect/RaceLighter_light.cpp
  effect/RaceLighter_mirror.cpp
  effect/SpriteArray.cpp
  effect/SwitchModel.cpp
  effect/TireMarkManager.cpp
  effect/TopmostSpriteArray.cpp
  effect/UVTable.cpp
)
