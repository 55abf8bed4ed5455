// ql4020: the QL4020's own members, in declaration order; everything else
// is the generic model's.
#include "catalogue/ic/ic_formulas.h"
#include "catalogue/ic/models.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    formulas::kCphQl4020,
    formulas::kRcsQl4020,
};
}  // namespace

constexpr IcModel ql4020{"ql4020", kMembers};

}  // namespace orv::ic::models
