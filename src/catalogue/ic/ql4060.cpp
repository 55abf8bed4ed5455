// ql4060: the QL4060's own members; everything else is the generic model's.
#include "catalogue/ic/models.h"

namespace orv::ic::models {

constexpr IcModel ql4060{"ql4060", {}};

}  // namespace orv::ic::models
