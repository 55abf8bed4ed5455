// ql4070: the QL4070's own members; everything else is the generic model's.
#include "catalogue/ic/models.h"

namespace orv::ic::models {

constexpr IcModel ql4070{"ql4070", {}};

}  // namespace orv::ic::models
