// Config: the setup menu from F1 to the save question.
#include "config/Config.h"

namespace Config {

void ResetState() { state = {}; }

}  // namespace Config
