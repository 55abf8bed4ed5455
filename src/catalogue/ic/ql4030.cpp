// ql4030: the QL4030's own members, in declaration order; everything else
// is the generic model's.
#include "catalogue/ic/ic_formulas.h"
#include "catalogue/ic/models.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    formulas::kRtQl4010,
    formulas::kCphQl4030,
    formulas::kRphQl4010,
    formulas::kRcsQl4010,
    formulas::kRvdcQl4030,
};
}  // namespace

constexpr IcModel ql4030{"ql4030", kMembers};

}  // namespace orv::ic::models
