# game/character: the driver characters and their cut scenes. The characters: the outline
# vertex and its serialisable array, the edge file and its resource (outline geometry and the
# tables that refresh it), the character database with its archive, the character resource
# shared by the models of one character and its geometry blender, the character model
# (expressions, outlines, self-shadow, ground shadow, eyes, hands, tails, misted glasses) and
# the character scene with its edge-transparency file; the application's module entry of the
# character database. The cut scenes: their database, packs, scenario scripts, tracks, contents
# lists of loose-file cuts, the cuts and their array, and the cut-scene controller.
list(APPEND GAME_SOURCES
  character/AppModule_character.cpp
  character/AppModule_demo.cpp
  character/DemoAudio.cpp
  character/DemoBalloon.cpp
  character/DemoBalloonFile.cpp
  character/DemoBalloon_draw.cpp
  character/DemoCamera.cpp
  character/DemoCar.cpp
  character/DemoCaption.cpp
  character/DemoCaptionPlayer.cpp
  character/DemoCharacter.cpp
  character/DemoContents.cpp
  character/DemoController.cpp
  character/DemoController_play.cpp
  character/DemoController_stream.cpp
  character/DemoCut.cpp
  character/DemoCut_load.cpp
  character/DemoCutArray.cpp
  character/DemoDatabase.cpp
  character/DemoDatabase_scenes.cpp
  character/DemoExtraModel.cpp
  character/DemoFrameRange.cpp
  character/DemoPack.cpp
  character/DemoRain.cpp
  character/DemoResource.cpp
  character/DemoScenario.cpp
  character/DemoVelostra.cpp
  character/DemoVsRival.cpp
  character/EdgeResource.cpp
  character/Monologue.cpp
  character/MonologueCondition.cpp
  character/Monologue_balloon.cpp
  character/EdgeResource_file.cpp
  character/GeometryBlender.cpp
  character/RivalObject.cpp
  character/RivalObject_build.cpp
  character/RivalObject_draw.cpp
  character/RivalObject_expression.cpp
  character/RivalObject_parts.cpp
  character/RivalObjectResource.cpp
  character/RivalScene.cpp
  character/RivalScene_edge.cpp
  character/RivalSceneDB.cpp
  character/VertexArrayEdge.cpp
)
