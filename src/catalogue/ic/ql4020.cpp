// ql4020: the QL4020's own members; everything else is the generic model's.
#include "catalogue/ic/models.h"

namespace orv::ic::models {

constexpr IcModel ql4020{"ql4020", {}};

}  // namespace orv::ic::models
