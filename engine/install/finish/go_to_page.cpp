// Without a page loop there is no page to move to: every request answers 0xFF.
#include "install/finish/go_to_page.h"

namespace lading {

u8 GoToPage(u16) { return 0xFF; }

}  // namespace lading
