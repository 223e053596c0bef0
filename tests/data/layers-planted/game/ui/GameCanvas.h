#pragma once
#include "game/level/Fence.h"
