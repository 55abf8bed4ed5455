#include "core/forms/form_registry.h"

#include <algorithm>

#include "core/same_name.h"
#include "core/services/messenger.h"

namespace orv {

void FormRegistry::add(FormModel* form) {
  if (form && std::find(forms_.begin(), forms_.end(), form) == forms_.end()) {
    forms_.push_back(form);
    ++generation_;
  }
}

void FormRegistry::remove(FormModel* form) {
  const auto end = std::remove(forms_.begin(), forms_.end(), form);
  if (end == forms_.end()) return;
  forms_.erase(end, forms_.end());
  ++generation_;
}

FormModel* FormRegistry::find(const QString& name) const {
  for (FormModel* f : forms_)
    if (text::sameIgnoringCase(f->name(), name)) return f;
  return nullptr;
}

int FormRegistry::indexOf(const QString& name, bool report) const {
  for (size_t i = 0; i < forms_.size(); ++i)
    if (text::sameIgnoringCase(forms_[i]->name(), name)) return static_cast<int>(i);
  if (report && messenger_)
    messenger_->msg(QString(), QStringLiteral("GetFormIndexFromName: Could not find form '") + name + QLatin1Char('\''));
  return -1;
}

ValueField* FormRegistry::field(const QString& form, const QString& control, int index) const {
  FormModel* f = find(form);
  return f ? f->field(control, index) : nullptr;
}

Control* FormRegistry::control(const QString& form, const QString& control, int index) const {
  FormModel* f = find(form);
  return f ? f->control(control, index) : nullptr;
}

}  // namespace orv
