// Placeholder until this report is built; replaced by its real implementation.
#include <stdexcept>

#include "reports/korvat2.h"

namespace reports {

void GeneralLedger(console::Screen&, Korvat2State&) { throw std::logic_error("ledger: not built yet"); }

}  // namespace reports
