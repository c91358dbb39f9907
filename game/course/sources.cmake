# game/course: the course: the road collision module and the course collision object, the
# course with its checkpoints, start places and progress, a racer's progress record with its
# trip counter, the course lights, and the course's entry among the race's creators.
list(APPEND GAME_SOURCES
  course/AppModule_course.cpp
  course/Course.cpp
  course/CourseCollision.cpp
  course/CourseCollision_draw.cpp
  course/CourseCondition.cpp
  course/CourseLight.cpp
  course/CourseModel.cpp
  course/CourseModel_build.cpp
  course/CourseModel_draw.cpp
  course/CourseSelectModel.cpp
  course/CourseObjectEx.cpp
  course/CourseObjectEx_draw.cpp
  course/CourseObjectEx_mode.cpp
  course/CourseProgress.cpp
  course/CullingCamera.cpp
  course/FileEx.cpp
  course/LuminanceMesh.cpp
  course/LuminanceMesh_bake.cpp
  course/Navimap.cpp
  course/OcclusionRender.cpp
  course/opengl/OcclusionRender_gl.cpp
  course/opengl/LuminanceMesh_gl.cpp
  course/PathWall.cpp
  course/ResourceStorageCrs.cpp
  course/SceneDatabasePtr.cpp
  course/VisibleManager.cpp
  course/VisibleManager_build.cpp
  course/RoadCollision.cpp
  course/RoadCollision_wall.cpp
)
