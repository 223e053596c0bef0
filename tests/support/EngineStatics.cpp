// The engine's test program resets the engine's statics around every test.

#include "tests/support/ResetStatics.h"

namespace test_support {
namespace {
[[maybe_unused]] const bool installed = InstallStaticsReset(&ResetEngineStatics);
}  // namespace
}  // namespace test_support
