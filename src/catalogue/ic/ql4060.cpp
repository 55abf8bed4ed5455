// ql4060: the QL4060's own members, in declaration order; everything else
// is the generic model's.
#include "catalogue/ic/ic_formulas.h"
#include "catalogue/ic/models.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    formulas::kCphQl4010,
    formulas::kRcsQl4010,
    formulas::kCvcoQl4060,
    formulas::kMlsQl4060,
    formulas::kLresQl4060,
    formulas::kCresQl4060,
    formulas::kMhsOrMlsQl4060,
    formulas::kRsupplyQl4060,
    formulas::kRbusQl4060,
};
}  // namespace

constexpr IcModel ql4060{"ql4060", kMembers};

}  // namespace orv::ic::models
