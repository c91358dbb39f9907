# animation: one unit per class of the library.
list(APPEND ANIMATION_SOURCES
  # The library object.
  Libpelu.cpp
  # Full-form curves and their keys.
  AnimSplineKey.cpp
  AnimSplineKeyShort.cpp
  AnimCurve.cpp
  AnimCurveFloat.cpp
  AnimCurveFloatPlot.cpp
  AnimCurveShort.cpp
  AnimCurveShortPlot.cpp
  # Element properties and the library-wide settings.
  SceneElementProperty.cpp
  SceneNodeProperty.cpp
  CameraProperty.cpp
  ModelNodeProperty.cpp
  SkeletonFilter.cpp
  Environment.cpp
  # Compact curves and their holder.
  AnimCurvePrimitive.cpp
  AnimCurveFloatPrimitive.cpp
  AnimCurveFloatPlotPrimitive.cpp
  AnimCurveShortPrimitive.cpp
  AnimCurveShortPlotPrimitive.cpp
  AnimCurveVec3Primitive.cpp
  AnimCurveVec3Compound.cpp
  AnimCurveQuaternionPrimitive.cpp
  AnimCurveQuaternionCompound.cpp
  AnimCurveDelegater.cpp
  # Compact records.
  SceneElementPropertyPrimitive.cpp
  SceneNodePropertyPrimitive.cpp
  MaterialColorPropertyPrimitive.cpp
  TexturePropertyPrimitive.cpp
  # Custom parameters.
  CustomParameter.cpp
  CustomParameterSetProperty.cpp
  CustomParameterSet.cpp
  # The database and its header.
  SceneProperty.cpp
  AnimDatabase.cpp
)
