// ql4010: the QL4010's own members; everything else is the generic model's.
#include "catalogue/ic/models.h"

namespace orv::ic::models {

constexpr IcModel ql4010{"ql4010", {}};

}  // namespace orv::ic::models
