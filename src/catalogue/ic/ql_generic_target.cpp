// qlGenericTarget: answers every member an IC's own model does not define.
#include "catalogue/ic/models.h"
#include "catalogue/ic/operating_point.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    op::kResonance,         op::kPreheatFrequency, op::kPreheatVoltage, op::kIgnitionFrequency,
    op::kIgnitionCurrent,   op::kRunFrequency,     op::kLampResistance, op::kInductance,
    op::kPhiMax,            op::kPhiMin,
};
}  // namespace

constexpr IcModel qlGenericTarget{"qlGenericTarget", kMembers};

}  // namespace orv::ic::models
