#include "engine/headless/headless_app.h"
