// ql4100: the QL4100's own members, in declaration order; everything else
// is the generic model's.
#include "catalogue/ic/generic_components.h"
#include "catalogue/ic/ic_formulas.h"
#include "catalogue/ic/models.h"
#include "catalogue/ic/operating_point.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    formulas::kRlsQl4100,
    formulas::kRcsQl4090,
    formulas::kCphQl4100,
    formulas::kMlsQl4060,
    formulas::kLresQl4060,
    formulas::kCresQl4060,
    formulas::kMhsOrMlsQl4060,
    formulas::kRsupplyQl4060,
    formulas::kRbusQl4060,
    formulas::kRocQl4090,
    generic::kROCxDCInput,
    op::kMinRunFrequency,
};
}  // namespace

constexpr IcModel ql4100{"ql4100", kMembers};

}  // namespace orv::ic::models
