// Placeholder until this report is built; replaced by its real implementation.
#include <stdexcept>

#include "reports/korvat2.h"

namespace reports {

void BalanceSheet(console::Screen&, Korvat2State&) { throw std::logic_error("balance_sheet: not built yet"); }

}  // namespace reports
