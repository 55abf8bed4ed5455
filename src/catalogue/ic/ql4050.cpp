// ql4050: the QL4050's own members; everything else is the generic model's.
#include "catalogue/ic/models.h"
#include "catalogue/ic/operating_point.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    op::kMinRunFrequency,
};
}  // namespace

constexpr IcModel ql4050{"ql4050", kMembers};

}  // namespace orv::ic::models
