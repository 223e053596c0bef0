#include "game/scenes/GameScene.h"
#include "game/ui/GameCanvas.h"
#include "game/core/GameData.h"
