/*
 * Passes the drained area to a coroutine as a reference, waits out the growing delay and then
 * ends.
 */
#include "game/actors/GrassCreator.h"

#include "platform/render/MeshFilter.h"

namespace game {

void GrassCreator::GrowInside(platform::MeshFilter* dissolveArea) {
    StartCoroutine(Grow(dissolveArea));
}

platform::Routine GrassCreator::Grow(platform::Ref<platform::MeshFilter> /*dissolveArea*/) {
    co_await platform::WaitForSeconds{GROW_DELAY_SECONDS};
}

}  // namespace game
