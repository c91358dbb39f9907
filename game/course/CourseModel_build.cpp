// The course model's sub-models, made once every database of the condition has loaded.
#include "game/course/CourseModel.h"

void cCourseModel::onEndLoad() {}
