#include "core/data/ModeFlags.h"

namespace coredata {

ModeFlags Modes;

} // namespace coredata
