// Placeholder until this report is built; replaced by its real implementation.
#include <stdexcept>

#include "reports/korvat2.h"

namespace reports {

void EndOfRun(console::Screen&, Korvat2State&) { throw std::logic_error("end_of_run: not built yet"); }

}  // namespace reports
