/*
 * Gives each scene object its id and clears its lifeline, so Refs read empty.
 */
#include "platform/scene/Object.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : lifeline_(std::make_shared<Lifeline>(Lifeline{this})), id_(g_nextId++) {}

Object::~Object() {
    lifeline_->target = nullptr;
}

}  // namespace platform
