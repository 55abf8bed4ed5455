// ql4090: the QL4090's own members, in declaration order; everything else
// is the generic model's.
#include "catalogue/ic/generic_components.h"
#include "catalogue/ic/ic_formulas.h"
#include "catalogue/ic/models.h"
#include "catalogue/ic/operating_point.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    formulas::kRtQl4010,
    formulas::kCtQl4090,
    formulas::kCphQl4080,
    generic::kRSUPPLY,
    formulas::kRlsQl4090,
    formulas::kCvcoQl4080,
    formulas::kCsnubQl4080,
    formulas::kRphQl4090,
    formulas::kRcsQl4090,
    formulas::kRocQl4090,
    generic::kROCxDCInput,
    op::kMinRunFrequency,
    formulas::kRfminQl4090,
};
}  // namespace

constexpr IcModel ql4090{"ql4090", kMembers};

}  // namespace orv::ic::models
