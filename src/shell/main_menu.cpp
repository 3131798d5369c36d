#include "shell/main_menu.h"

namespace qp {

void runMainMenu() {}

}  // namespace qp
