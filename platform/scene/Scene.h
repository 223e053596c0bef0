#pragma once
// Everything a component needs from the scene layer, in one include.

#include "platform/base/Event.h"
#include "platform/base/Log.h"
#include "platform/base/Mathf.h"
#include "platform/base/Random.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Time.h"
