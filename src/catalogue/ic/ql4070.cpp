// ql4070: the QL4070's own members, in declaration order; everything else
// is the generic model's.
#include "catalogue/ic/ic_formulas.h"
#include "catalogue/ic/models.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    formulas::kRcsQl4070,
    formulas::kD1234Ql4070,
    formulas::kQQl4070,
};
}  // namespace

constexpr IcModel ql4070{"ql4070", kMembers};

}  // namespace orv::ic::models
