# game/devviewers: the developer viewers and the demo-clip engine.
list(APPEND GAME_SOURCES
)
