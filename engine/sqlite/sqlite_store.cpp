#include "engine/sqlite/sqlite_store.h"
