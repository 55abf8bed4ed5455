// ql4050: the QL4050's own members, in declaration order; everything else
// is the generic model's.
#include "catalogue/ic/ic_formulas.h"
#include "catalogue/ic/models.h"
#include "catalogue/ic/operating_point.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    formulas::kCphQl4050,
    formulas::kRcsQl4050,
    formulas::kRminQl4050,
    formulas::kRmaxQl4050,
    op::kMinRunFrequency,
};
}  // namespace

constexpr IcModel ql4050{"ql4050", kMembers};

}  // namespace orv::ic::models
