// ql4090: the QL4090's own members; everything else is the generic model's.
#include "catalogue/ic/models.h"
#include "catalogue/ic/operating_point.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    op::kMinRunFrequency,
};
}  // namespace

constexpr IcModel ql4090{"ql4090", kMembers};

}  // namespace orv::ic::models
