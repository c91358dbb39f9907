// Key symbols are allowed everywhere; GL is not.
#include <X11/keysym.h>
#include <GL/gl.h>
#include "engine/Local.h"
#include "Local.h"
#include "nowhere/Thing.h"
#include <vector>
