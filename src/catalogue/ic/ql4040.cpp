// ql4040: the QL4040's own members; everything else is the generic model's.
#include "catalogue/ic/models.h"

namespace orv::ic::models {

constexpr IcModel ql4040{"ql4040", {}};

}  // namespace orv::ic::models
