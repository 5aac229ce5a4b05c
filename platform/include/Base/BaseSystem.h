#pragma once

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

class BASE_API BaseSystem {
public:
    // Ends the process abnormally, leaving a core dump where the system keeps one.
    [[noreturn]] static void exitAndSaveDump();
};

}  // namespace Base
}  // namespace Public
