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
  # The database registry and its background loads.
  AnimDatabase_registry.cpp
  AnimDatabase_LoadObj.cpp
  # Animators of the full form and of the compact form.
  Animator.cpp
  TransformAnimator.cpp
  ModelAnimator.cpp
  CameraAnimator.cpp
  TransformAnimatorPrimitive.cpp
  ModelAnimatorPrimitive.cpp
  # Animations and the scene object that plays them.
  Animation.cpp
  Animation_play.cpp
  Animation_clone.cpp
  SceneObject.cpp
  SceneObject_update.cpp
  SceneObject_clone.cpp
)
