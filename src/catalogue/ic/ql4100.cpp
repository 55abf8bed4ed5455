// ql4100: the QL4100's own members; everything else is the generic model's.
#include "catalogue/ic/models.h"
#include "catalogue/ic/operating_point.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    op::kMinRunFrequency,
};
}  // namespace

constexpr IcModel ql4100{"ql4100", kMembers};

}  // namespace orv::ic::models
