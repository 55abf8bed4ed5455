#include "screens/calculation_history.h"

#include "core/forms/form_registry.h"
#include "core/forms/window_names.h"
#include "core/services/messenger.h"
#include "frame/command_keys.h"

namespace orv {

namespace {

const QString kAdvanced = QLatin1String(window::Advanced);

}  // namespace

CalculationHistory::CalculationHistory(FormRegistry* forms, Messenger* messenger)
    : forms_(forms), messenger_(messenger) {}

FormModel* CalculationHistory::advanced(bool report) const {
  if (!forms_) return nullptr;
  const int i = forms_->indexOf(kAdvanced, report);
  return i < 0 ? nullptr : forms_->forms()[static_cast<size_t>(i)];
}

void CalculationHistory::say(const QString& text) {
  if (messenger_) messenger_->msg(kAdvanced, text, msg::Ok, 0);
}

void CalculationHistory::addCalculationRecord() {
  if (held_) return;
  FormModel* form = advanced(true);
  if (!form) return;
  if (static_cast<int>(records_.size()) >= kMaxRecords) records_.erase(records_.begin());

  auto info = [this](int kind, bool asText) {
    return hooks_.selectorInfo ? hooks_.selectorInfo(kind, asText).trimmed() : QString();
  };
  CalculationRecord r;
  const QString number = QString::number(counter_ + 1);
  r.caption = QStringLiteral("Calculation ") + number;
  r.description = QStringLiteral("#") + number + QStringLiteral(" - ") + info(0, true) + QStringLiteral(", ") +
                  info(1, true) + QStringLiteral(", ") + info(2, true) + QStringLiteral(", ") +
                  (hooks_.configurationCode ? hooks_.configurationCode() : QString());
  for (int kind = 0; kind < 4; ++kind) {
    bool ok = false;
    const int id = info(kind, false).toInt(&ok);
    r.ids[kind] = ok ? id : -1;
  }
  for (ValueField* f : form->fields()) r.fields.push_back({f->name(), f->index(), f->isFixed(), f->getValue(false)});
  records_.push_back(std::move(r));
  ++counter_;

  if (hooks_.browserMenu) {
    hooks_.browserMenu(true, -1, QString());
    for (const CalculationRecord& rec : records_) hooks_.browserMenu(false, -1, rec.description);
    hooks_.browserMenu(false, static_cast<int>(records_.size()) - 1, QString());
  }
  current_ = static_cast<int>(records_.size()) - 1;
  setCaption();
}

void CalculationHistory::showCalculationRecord(bool absoluteSelection, int n) {
  setupCalculationPulldown(false);
  FormModel* form = advanced(true);
  if (!form) return;
  const int count = static_cast<int>(records_.size());
  if (!absoluteSelection) {
    n = current_ + n;
    if (n < 0 || n >= count) return;  // the ends of back and forward
  }
  if (n < 0) n = count - 1;
  if (n < 0 || n >= count) {
    say(QStringLiteral("Cannot display calculation record ") + QString::number(n) +
        QStringLiteral(" - it is invalid"));
    return;
  }

  // A copy: the reselection may run code that adds to the history.
  const CalculationRecord record = records_[static_cast<size_t>(n)];
  ReselectRequest req;
  req.advanced = form;
  req.ids = record.ids;
  req.refused = refusedItemMessages(QStringLiteral("The calculation"));
  req.messenger = messenger_;
  req.owner = kAdvanced;
  req.beforeLayout = [this, n] { current_ = n; };
  reselectItems(design_, req);
  if (!design_.setLayout) setCaption();  // set_layout runs it otherwise

  for (const CalculationField& stored : record.fields) {
    ValueField* f = form->field(stored.name, stored.index);
    if (!f) continue;
    f->setFixed(stored.fixed);
    // An empty field comes back empty (SetValue would make it 0).
    if (stored.value.isEmpty())
      f->clear();
    else
      f->setValue(stored.value, false);
  }
  if (hooks_.browserMenu) hooks_.browserMenu(false, n, QString());
  redrawOperatingPointGraphIfVisible(design_);
}

void CalculationHistory::setCaption() {
  FormModel* form = advanced(false);
  if (!form) return;
  const QString s = current_ >= 0 && current_ < static_cast<int>(records_.size())
                        ? records_[static_cast<size_t>(current_)].caption
                        : QString();
  form->setCaption(QLatin1String(kCaptionBase) + (s.isEmpty() ? QString() : QStringLiteral(" (") + s + u')'));
  if (Control* info = form->control(QStringLiteral("OutputInfo"))) {
    info->setCaption(s);
    info->setEnabled(!s.isEmpty());
  }
  if (Control* pull = form->control(QStringLiteral("ShowCalculationPulldown"))) pull->setEnabled(!s.isEmpty());
}

void CalculationHistory::setupCalculationPulldown(bool pullState) {
  FormModel* form = advanced(false);
  ComboModel* list = form ? form->combo(QStringLiteral("CalculationPulldown")) : nullptr;
  if (!list) return;
  if (!pullState) {
    list->setVisible(false);
    return;
  }
  QStringList lines;
  for (const CalculationRecord& r : records_) lines << QStringLiteral("Calculation ") + r.description;
  list->setItems(lines);
  if (lines.isEmpty()) {
    list->setVisible(false);
    return;
  }
  if (current_ >= 0 && current_ < lines.size()) list->setListIndex(current_);
  list->setVisible(true);
}

void CalculationHistory::showCalculationPulldownClick() {
  FormModel* form = advanced(false);
  ComboModel* list = form ? form->combo(QStringLiteral("CalculationPulldown")) : nullptr;
  if (list) setupCalculationPulldown(!list->isVisible());
}

void CalculationHistory::calculationPulldownClick(int row) {
  setupCalculationPulldown(false);
  if (row >= 0 && row < static_cast<int>(records_.size())) showCalculationRecord(true, row);
}

void CalculationHistory::calculationPulldownLostFocus() { setupCalculationPulldown(false); }

bool CalculationHistory::handleCommand(const QString& command, const QVariant& parameter) {
  if (command == QLatin1String(cmd::Previous)) {
    showCalculationRecord(false, -1);
  } else if (command == QLatin1String(cmd::Next)) {
    showCalculationRecord(false, 1);
  } else if (command == QLatin1String(cmd::BrowseCalculation)) {
    bool ok = false;
    const int p = parameter.toInt(&ok);
    if (ok) showCalculationRecord(true, p - 1);
  } else {
    return false;
  }
  return true;
}

}  // namespace orv
