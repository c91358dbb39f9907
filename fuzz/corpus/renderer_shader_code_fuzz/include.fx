#define CV_ENABLE_FOG
#define CV_BLEND 3
  #define  CV_LIGHTS	12
