#include "catalogue/selection_state.h"

#include "core/db/database.h"
#include "core/forms/form_registry.h"
#include "core/forms/window_names.h"
#include "core/literal_text.h"
#include "core/services/messenger.h"

namespace orv::catalogue {

QString itemKindName(int kind) {
  switch (kind) {
    case KindTarget: return QStringLiteral("IC");
    case KindInput: return QStringLiteral("INPUT");
    case KindLamp: return QStringLiteral("LAMP");
    case KindConfiguration: return QStringLiteral("CONFIG");
    default: return QStringLiteral("UNKNOWN");
  }
}

const std::array<Configuration, kConfigurationCount>& configurations() {
  static const std::array<Configuration, kConfigurationCount> table{{
      {"Single lamp/current-mode heating", "Single", "Series", "Current Mode", "SLCM"},
      {"Single lamp/voltage-mode heating", "Single", "Series", "Voltage Mode", "SLVM"},
      {"Dual lamp series/current-mode heating", "Dual", "Series", "Current Mode", "DLSCM"},
      {"Dual lamp series/voltage-mode heating", "Dual", "Series", "Voltage Mode", "DLSVM"},
      {"Dual lamp parallel/current-mode heating", "Dual", "Parallel", "Current Mode", "DLPCM"},
      {"Dual lamp parallel/voltage-mode heating", "Dual", "Parallel", "Voltage Mode", "DLPVM"},
      {"Dual lamp parallel/voltage-mode balance transformer", "Dual", "Parallel", "Voltage Mode", "DLPVMB"},
      {"Electronic Transformer", "", "", "", "ET"},
  }};
  return table;
}

LampLimitFactors lampLimitFactors(int configuration) {
  switch (configuration) {
    case DLSCM:
    case DLSVM: return {1.5f, 1.5f, 2.0f, 2.0f, 2.0f};
    case DLPCM:
    case DLPVM: return {1.0f, 1.0f, 1.0f, 1.0f, 2.0f};
    case DLPVMB: return {1.0f, 1.0f, 1.0f, 2.0f, 2.0f};
    default: return {};
  }
}

SelectionState::SelectionState(Database* db, FormRegistry* forms, Messenger* messenger)
    : db_(db), forms_(forms), messenger_(messenger) {}

std::optional<int> SelectionState::currentItemId(int kind) const {
  if (kind < 0 || kind >= kItemKindCount) return std::nullopt;
  return items_[static_cast<size_t>(kind)].id;
}

QString SelectionState::currentItemText(int kind) const {
  if (kind < 0 || kind >= kItemKindCount) return {};
  return items_[static_cast<size_t>(kind)].text;
}

QString SelectionState::lineInputVoltageUnits() const {
  const QString name = currentItemText(KindInput);
  const bool dc = name.contains(QLatin1String("VDC"), Qt::CaseInsensitive) &&
                  !name.contains(QLatin1String("VAC"), Qt::CaseInsensitive);
  return dc ? QStringLiteral("VDC") : QStringLiteral("VAC");
}

void SelectionState::setCurrentItem(int kind, int id, const QString& text) {
  if (kind < 0 || kind >= kItemKindCount) return;
  items_[static_cast<size_t>(kind)] = {id, text};
}

void SelectionState::tell(const QString& text) const {
  if (messenger_) messenger_->msg(QString(), text, msg::Ok, 0);
}

bool SelectionState::loadTargets() {
  targets_.clear();
  std::optional<RowSet> rs;
  if (db_)
    rs = db_->select(SqlStatement(QStringLiteral("SELECT * FROM %1 ORDER BY %2 ASC")
                                      .arg(sql::ident(QStringLiteral("Target:Info")),
                                           sql::ident(QStringLiteral("TargetNo")))),
                     Database::EmptyIs::Success);
  const int cTarget = rs ? rs->columnIndex(QStringLiteral("target")) : -1;
  const int cFull = rs ? rs->columnIndex(QStringLiteral("FullName")) : -1;
  const int cGroup = rs ? rs->columnIndex(QStringLiteral("GroupName")) : -1;
  const int cUrl = rs ? rs->columnIndex(QStringLiteral("URL")) : -1;
  if (!rs || cTarget < 0 || cFull < 0 || cGroup < 0 || cUrl < 0) {
    // Every window that names the IC asks again: one box until a read works.
    if (!toldUnreadable_) tell(QStringLiteral("Could not read Target:Info table"));
    toldUnreadable_ = true;
    return false;
  }
  toldUnreadable_ = false;
  toldMissing_ = false;
  // A NULL cell reads as "" (the columns are declared NOT NULL).
  for (int r = 0; r < rs->recordCount(); ++r)
    targets_.push_back({rs->cell(r, cTarget).toString(), rs->cell(r, cFull).toString(),
                        rs->cell(r, cGroup).toString(), rs->cell(r, cUrl).toString()});
  targetsLoaded_ = true;
  return true;
}

Value SelectionState::targetInfo(int info) { return targetInfo(currentTarget_, info); }

Value SelectionState::targetInfo(int target, int info) {
  if (!targetsLoaded_ && !loadTargets()) return {};
  // A negative index is as much outside the list as one past its end.
  if (target < 0 || target >= targetCount()) {
    // Asked by every window that names the IC, a dozen times a design: the
    // list does not change within a run, so a missing target is told once.
    if (!toldMissing_) tell(QStringLiteral("Target not found in name list"));
    toldMissing_ = true;
    return {};
  }
  const TargetRow& row = targets_[static_cast<size_t>(target)];
  switch (info) {
    case InfoTarget: return Value(row.target);
    case InfoFullName: return Value(row.fullName);
    case InfoGroupName: return Value(row.groupName);
    case InfoUrl: return Value(row.url);
    default: return {};
  }
}

QString SelectionState::configurationInfo(int info) const { return configurationInfo(currentConfiguration_, info); }

QString SelectionState::configurationInfo(int configuration, int info) const {
  if (info < InfoName || info > InfoCode) {
    tell(QStringLiteral("Unknown info type in configuration details (%1)").arg(info));
    return QStringLiteral("Unknown cfg info");
  }
  if (configuration < 0 || configuration >= kConfigurationCount) {
    tell(QStringLiteral("Unknown configuration type (%1)").arg(configuration));
    return QStringLiteral("Unknown cfg type");
  }
  // The table's texts, made once: every design asks for its configuration's
  // a dozen times and more.
  static const auto texts = [] {
    std::array<std::array<QString, InfoCode - InfoName + 1>, kConfigurationCount> t;
    for (size_t i = 0; i < t.size(); ++i) {
      const Configuration& c = configurations()[i];
      const char* cells[] = {c.name, c.lamps, c.connection, c.heating, c.code};
      for (size_t j = 0; j < t[i].size(); ++j) t[i][j] = QString::fromUtf8(cells[j]);
    }
    return t;
  }();
  return texts[static_cast<size_t>(configuration)][static_cast<size_t>(info - InfoName)];
}

const ic::IcModel* SelectionState::targetObject(int target) const {
  if (target < 0 || target >= ic::kTargetCount) {
    tell(QStringLiteral("Unknown target type : %1").arg(target));
    return nullptr;
  }
  if (!models_.target) {
    tell(QStringLiteral("The IC calculation models are not available"));
    return nullptr;
  }
  return models_.target(target);
}

const ic::IcModel* SelectionState::genericTargetModel() const {
  if (!models_.generic) {
    tell(QStringLiteral("The IC calculation models are not available"));
    return nullptr;
  }
  return &models_.generic();
}

ValueField* SelectionState::advancedValueField(const QString& name) const {
  const QString& form = literalText(window::Advanced);
  FormModel* advanced = forms_ ? forms_->find(form) : nullptr;
  if (!advanced) {
    tell(QStringLiteral("Could not find form '%1'").arg(form));
    return nullptr;
  }
  ValueField* f = advanced->field(name);
  if (!f) tell(QStringLiteral("Could not find field '%1' on form '%2'").arg(name, form));
  return f;
}

void SelectionState::scaleLampLimits(int configuration, bool apply, int mask) {
  LampLimitFactors k = lampLimitFactors(configuration);
  if (!apply) {
    for (float* f : {&k.preheatVoltage, &k.ignitionVoltage, &k.lampVoltage, &k.lampPower, &k.pfcInputPower})
      *f = 1.0f / *f;
  }
  QStringList refused;
  if (mask & ScaleLampFields) {
    const std::pair<const char*, float> fields[] = {
        {"max_preheat_voltage", k.preheatVoltage}, {"max_ignition_voltage", k.ignitionVoltage},
        {"running_lamp_voltage", k.lampVoltage},   {"vmax", k.lampVoltage},
        {"vmin", k.lampVoltage},                   {"running_lamp_power", k.lampPower},
        {"pmax", k.lampPower},                     {"pmin", k.lampPower},
    };
    for (const auto& [name, factor] : fields)
      if (ValueField* f = advancedValueField(literalText(name))) f->multiplyValue(factor, &refused);
  }
  if (mask & ScalePfcInputPower) {
    if (ValueField* f = advancedValueField(QStringLiteral("pfc_input_power")); f && !f->isFixed())
      f->multiplyValue(k.pfcInputPower, &refused);
  }
  // One message for the item, however many of its fields hold no number.
  if (!refused.isEmpty())
    tell(QString::fromLatin1(ValueField::kMultiplyRefused) + QStringLiteral("¬") + refused.join(QStringLiteral("¬")));
}

QString SelectionState::configurationLamps() const {
  if (currentConfiguration_ < 0 || currentConfiguration_ >= kConfigurationCount) return {};
  return QString::fromUtf8(configurations()[static_cast<size_t>(currentConfiguration_)].lamps);
}

Value SelectionState::advancedField(const QString& name) const {
  FormModel* advanced = forms_ ? forms_->find(literalText(window::Advanced)) : nullptr;
  ValueField* f = advanced ? advanced->field(name) : nullptr;
  return f ? f->getValue(false) : Value();
}

}  // namespace orv::catalogue
