#pragma once
#include "platform/render/Window.h"
#include "game/core/GameData.h"
