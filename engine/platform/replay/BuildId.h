#pragma once
// The running program's build id: the linker's hash of the executable's contents (the GNU
// build-id note), in hex. Two builds that differ in any byte of code differ here. Empty when
// the program was linked without one.
#include <string>

namespace eng {
std::string buildId();
}
