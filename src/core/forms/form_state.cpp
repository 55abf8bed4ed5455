#include "core/forms/form_state.h"

namespace orv {

FormState::FormState(FormModel& form) : form_(&form), caption_(form.caption()), mark_(form.designMark()) {
  controls_.reserve(form.controls().size());
  for (Control* c : form.controls()) {
    ControlState s{c, c->isVisible(), c->isEnabled(), c->caption(), c->toolTip(), c->geometry(), {}, {}, -1, {}};
    if (const auto* f = qobject_cast<const ValueField*>(c)) {
      s.field = f->state();
    } else if (const auto* list = qobject_cast<const ComboModel*>(c)) {
      s.entries = list->items();
      s.choice = list->listIndex();
      s.text = list->text();
    } else if (const auto* check = qobject_cast<const CheckModel*>(c)) {
      s.choice = check->value();
    } else if (const auto* strip = qobject_cast<const TabStripModel*>(c)) {
      s.entries = strip->tabs();
      s.choice = strip->selected();
    }
    controls_.push_back(std::move(s));
  }
}

void FormState::putBack() const {
  for (const ControlState& c : controls_)
    if (auto* strip = qobject_cast<TabStripModel*>(c.control)) {
      if (strip->tabs() != c.entries) strip->setTabs(c.entries);
      if (strip->selected() != c.choice) strip->setSelected(c.choice);
    }
  for (const ControlState& c : controls_) putBack(c);
  form_->setCaption(caption_);
  form_->putBackDesignMark(mark_);
}

void FormState::putBack(const ControlState& c) const {
  Control& control = *c.control;
  if (auto* f = qobject_cast<ValueField*>(&control)) {
    f->putBack(*c.field);
  } else if (auto* list = qobject_cast<ComboModel*>(&control)) {
    if (list->items() != c.entries) list->setItems(c.entries);
    if (list->listIndex() != c.choice) list->setListIndex(c.choice);
    if (list->text() != c.text) list->setText(c.text);
  } else if (auto* check = qobject_cast<CheckModel*>(&control)) {
    check->setValue(c.choice);
  }
  control.setCaption(c.caption);
  control.setToolTip(c.toolTip);
  control.setGeometry(c.geometry);
  control.setEnabled(c.enabled);
  control.setVisible(c.visible);
}

}  // namespace orv
