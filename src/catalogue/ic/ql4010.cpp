// ql4010: the QL4010's own members, in declaration order; everything else
// is the generic model's.
#include "catalogue/ic/ic_formulas.h"
#include "catalogue/ic/models.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    formulas::kRtQl4010,
    formulas::kCphQl4010,
    formulas::kRphQl4010,
    formulas::kRcsQl4010,
};
}  // namespace

constexpr IcModel ql4010{"ql4010", kMembers};

}  // namespace orv::ic::models
