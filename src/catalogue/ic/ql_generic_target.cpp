// qlGenericTarget: answers every member an IC's own model does not define.
#include "catalogue/ic/generic_components.h"
#include "catalogue/ic/models.h"
#include "catalogue/ic/operating_point.h"
#include "catalogue/ic/push_pull.h"

namespace orv::ic::models {

namespace {
constexpr Member kMembers[] = {
    op::kResonance,
    op::kPreheatFrequency,
    op::kPreheatVoltage,
    op::kIgnitionFrequency,
    op::kIgnitionCurrent,
    op::kRunFrequency,
    op::kLampResistance,
    op::kInductance,
    op::kPhiMax,
    op::kPhiMin,
    generic::kRT,
    generic::kRSTART,
    generic::kRPH,
    generic::kRDT,
    generic::kRRUN,
    generic::kRFMIN,
    generic::kRIPH,
    generic::kRMIN,
    generic::kRMAX,
    generic::kROC,
    generic::kCRAMP,
    generic::kL1,
    generic::kC1,
    generic::kCBUSxActivePFC,
    generic::kCBUS12xActivePFC,
    generic::kCBUS12xVoltageDoubler,
    generic::kCBUSxFullBridgeRectifier,
    generic::kCBUSxDC,
    generic::kCBUSx,
    generic::kL2,
    generic::kRVDC,
    generic::kRDC,
    generic::kMLS,
    generic::kR9orRBUS,
    generic::kMPFC,
    generic::kRS,
    generic::kRSxDCInput,
    generic::kLRESs,
    generic::kCRESs,
    generic::kMHSorMLS,
    generic::kRVBUS,
    generic::kLPFC,
    generic::kRSUPPLY,
    push_pull::kRSxPushPull,
    push_pull::kRSLOPExPushPull,
    push_pull::kQxPushPull,
    push_pull::kCIN1xPushPull,
    push_pull::kCIN2xPushPull,
    push_pull::kCIN3xPushPull,
    push_pull::kLOUTxPushPull,
    push_pull::kLOUTAtLimit,
    push_pull::kTVSxPushPull,
    push_pull::kRCLxPushPull,
    push_pull::kRSNxPushPull,
    push_pull::kRFB3xPushPull,
    push_pull::kRT2xPushPull,
    generic::kCBUSAtLeast,
    generic::kRBAL,
    generic::kF1,
    generic::kF1xDC,
    generic::kLPFCAtLimit,
    generic::kLPFCWound,
    generic::kRSxPFC,
    generic::kDPFC,
    generic::kT1xHalogen,
    generic::kT2,
    generic::kLRESAtStartup,
    generic::kRZCD,
};
}  // namespace

constexpr IcModel qlGenericTarget{"qlGenericTarget", kMembers};

}  // namespace orv::ic::models
