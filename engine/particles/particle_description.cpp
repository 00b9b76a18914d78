#include "engine/particles/particle_description.h"
