// ql4030: the QL4030's own members; everything else is the generic model's.
#include "catalogue/ic/models.h"

namespace orv::ic::models {

constexpr IcModel ql4030{"ql4030", {}};

}  // namespace orv::ic::models
