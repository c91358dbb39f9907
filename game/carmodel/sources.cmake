# game/carmodel: the car model's records and tables (the car state, the number plate and its
# data) and the car's parts: the tyre model, the combiners' base, their strip assembly
# and the transparent order, the texture atlas layout, the parts textures' drawing; the
# object and shadow combiners, the texture combiner and the parts textures (plate, sticker).
list(APPEND GAME_SOURCES
  carmodel/ApproximateShadow.cpp
  carmodel/AtlasLayout.cpp
  carmodel/CarBuilder.cpp
  carmodel/CarModel.cpp
  carmodel/CarModelCacher.cpp
  carmodel/CarModel_commands.cpp
  carmodel/CarModel_draw.cpp
  carmodel/CarModel_resources.cpp
  carmodel/CarState.cpp
  carmodel/CarObjectCombiner.cpp
  carmodel/CarPartsSeam.cpp
  carmodel/CarRenderObj.cpp
  carmodel/CarSelector.cpp
  carmodel/CarTireModel.cpp
  carmodel/ClonedMaterialCarModel.cpp
  carmodel/CombinedStrip.cpp
  carmodel/MOTTexture.cpp
  carmodel/NumberPlate.cpp
  carmodel/NumberPlateTexture.cpp
  carmodel/PartsTexture.cpp
  carmodel/PartsTextureDraw.cpp
  carmodel/PlateDrawing.cpp
  carmodel/ShadowCarObjectCombiner.cpp
  carmodel/TextureCombiner.cpp
  carmodel/TransparentShapeOrder.cpp
)
