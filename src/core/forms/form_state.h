#pragma once
// Everything a window's model holds, taken so that it can be put back as it
// was: each control's presence, place, caption and tooltip, each value
// field's state, each list's entries and choice, each check box, each tab
// strip's tabs and tab, the window's caption and which design it shows. A
// run that works through the windows' models (the self-test over the
// catalogue) puts them back as the user had them. Whether the window is
// open is for its opener to put back.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/forms/form_model.h"

namespace orv {

class FormState {
 public:
  explicit FormState(FormModel& form);

  FormModel& form() const { return *form_; }
  // Tab strips first (choosing a tab lays the window out), then every other
  // control, the caption and the design mark. Controls the window gained
  // since are left as they are. No value events: the state is a whole.
  void putBack() const;

 private:
  struct ControlState {
    Control* control = nullptr;
    bool visible = true, enabled = true;
    QString caption, toolTip;
    TwipsRect geometry;
    std::optional<ValueField::State> field;
    QStringList entries;  // a list's entries or a tab strip's tabs
    int choice = -1;      // a list's entry, a check box's value, a tab strip's tab
    QString text;         // a list's text
  };
  void putBack(const ControlState& c) const;

  FormModel* form_;
  QString caption_;
  FormModel::DesignMark mark_;
  std::vector<ControlState> controls_;
};

}  // namespace orv
