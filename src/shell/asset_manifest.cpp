#include "shell/asset_manifest.h"
