// Placeholder until this report is built; replaced by its real implementation.
#include <stdexcept>

#include "reports/korvat2.h"

namespace reports {

void CloseAccounts(console::Screen&, Korvat2State&) { throw std::logic_error("closing: not built yet"); }

}  // namespace reports
