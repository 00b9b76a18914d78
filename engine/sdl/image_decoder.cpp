#include "engine/sdl/sdl_services.h"
