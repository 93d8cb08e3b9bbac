// Placeholder until this report is built; replaced by its real implementation.
#include <stdexcept>

#include "reports/korvat2.h"

namespace reports {

void IncomeStatement(console::Screen&, Korvat2State&, const std::string&) { throw std::logic_error("income_statement: not built yet"); }

}  // namespace reports
