// ql4080: the QL4080's own members; everything else is the generic model's.
#include "catalogue/ic/models.h"

namespace orv::ic::models {

constexpr IcModel ql4080{"ql4080", {}};

}  // namespace orv::ic::models
