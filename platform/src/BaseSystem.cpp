/*
 * Flushes all open output streams before aborting, since abort need not.
 */
#include "Base/BaseSystem.h"

#include <cstdio>
#include <cstdlib>

namespace Public {
namespace Base {

void BaseSystem::exitAndSaveDump() {
    fflush(nullptr);
    std::abort();
}

}  // namespace Base
}  // namespace Public
