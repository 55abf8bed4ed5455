// ql4080: the QL4080's own members, in declaration order; everything else
// is the generic model's.
#include "catalogue/ic/ic_formulas.h"
#include "catalogue/ic/models.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    formulas::kRtQl4010,
    formulas::kRocQl4080,
    formulas::kCphQl4080,
    formulas::kRsupplyQl4080,
    formulas::kRarxQl4080,
    formulas::kRarxRatedQl4080,
    formulas::kCvcoQl4080,
    formulas::kCsnubQl4080,
    formulas::kRphQl4010,
    formulas::kRcsQl4010,
    formulas::kRvdcQl4030,
};
}  // namespace

constexpr IcModel ql4080{"ql4080", kMembers};

}  // namespace orv::ic::models
