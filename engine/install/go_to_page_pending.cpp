// The page loop brings GoToPage with its own change; until then no page is moved to.
#include "install/go_to_page.h"

namespace lading {

u8 GoToPage(u16) { return 0xFF; }

}  // namespace lading
