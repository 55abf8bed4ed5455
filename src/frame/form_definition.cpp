#include "frame/form_definition.h"

namespace orv {

namespace {
QString text(const char* s) { return QString::fromUtf8(s); }
}  // namespace

void buildForm(FormModel& form, std::span<const ControlDef> defs) {
  for (const ControlDef& d : defs) {
    Control* c = nullptr;
    switch (d.type) {
      case Control::Type::ValueField: {
        ValueField::Definition v;
        v.name = text(d.name);
        v.index = d.index;
        v.label = text(d.caption);
        v.units = text(d.units);
        v.style = d.style;
        v.valueType = d.valueType;
        v.roundPlaces = text(d.places);
        v.fixBox = d.fixBox;
        v.toolTip = text(d.toolTip);
        v.container = text(d.container);
        v.geometry = d.geometry;
        c = form.addField(v);
        break;
      }
      case Control::Type::ComboBox:
      case Control::Type::ListBox:
        c = form.addCombo(text(d.name), d.index, d.type);
        break;
      case Control::Type::CheckBox:
      case Control::Type::OptionButton:
        c = form.addCheck(text(d.name), d.index, d.type);
        break;
      case Control::Type::TabStrip: {
        TabStripModel* t = form.addTabStrip(text(d.name), d.index);
        t->setTabs(text(d.tabs).split(QLatin1Char('|'), Qt::SkipEmptyParts));
        c = t;
        break;
      }
      case Control::Type::Frame:
      case Control::Type::Label:
      case Control::Type::Button:
        c = form.addControl(d.type, text(d.name), d.index);
        break;
    }
    if (d.type != Control::Type::ValueField) {
      c->setCaption(text(d.caption));
      c->setToolTip(text(d.toolTip));
      c->setContainer(text(d.container));
      c->setGeometry(d.geometry);
    }
    c->setTab(d.tab);
    c->setTag(text(d.tag));
    c->setVisible(d.visible);
  }
}

const ControlDef* findControlDef(std::span<const ControlDef> defs, const QString& name, int index) {
  for (const ControlDef& d : defs)
    if (d.index == index && name == QLatin1String(d.name)) return &d;
  return nullptr;
}

}  // namespace orv
