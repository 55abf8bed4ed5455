#pragma once
// The program's collection of windows. Windows are found by name without
// regard to case, in the order they were registered (the main window first).
#include <QString>
#include <vector>

#include "core/forms/form_model.h"

namespace orv {

class Messenger;

class FormRegistry {
 public:
  explicit FormRegistry(Messenger* messenger = nullptr) : messenger_(messenger) {}
  void setMessenger(Messenger* m) { messenger_ = m; }

  // The registry does not own the forms.
  void add(FormModel* form);
  void remove(FormModel* form);
  const std::vector<FormModel*>& forms() const { return forms_; }
  // Changes whenever a window is added or removed: what found windows and
  // fields ahead of time finds them again when it differs.
  quint64 generation() const { return generation_; }

  FormModel* find(const QString& name) const;
  // Position of the window, -1 when none; with report the user is told
  // "GetFormIndexFromName: Could not find form '<name>'".
  int indexOf(const QString& name, bool report = false) const;
  ValueField* field(const QString& form, const QString& control, int index = -1) const;
  Control* control(const QString& form, const QString& control, int index = -1) const;

 private:
  Messenger* messenger_;
  std::vector<FormModel*> forms_;
  quint64 generation_ = 0;
};

}  // namespace orv
