#include "core/forms/control.h"

namespace orv {

Control::Control(Type type, QString name, int index, FormModel* owner)
    : type_(type), name_(std::move(name)), index_(index), owner_(owner) {}

void Control::connectNotify(const QMetaMethod&) { ++connections_; }

void Control::disconnectNotify(const QMetaMethod&) {
  if (connections_ > 0) --connections_;
}

void Control::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  if (heard()) emit changed();
}

void Control::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  if (heard()) emit changed();
}

void Control::setCaption(const QString& c) {
  if (c == caption_) return;
  caption_ = c;
  if (heard()) emit changed();
}

void Control::setToolTip(const QString& t) {
  if (t == toolTip_) return;
  toolTip_ = t;
  if (heard()) emit changed();
}

void Control::setGeometry(const TwipsRect& g) {
  if (g == geometry_) return;
  geometry_ = g;
  if (heard()) emit changed();
}

ComboModel::ComboModel(QString name, int index, FormModel* owner, Type type)
    : Control(type, std::move(name), index, owner) {}

void ComboModel::setItems(const QStringList& items) {
  items_ = items;
  listIndex_ = -1;
  text_.clear();
  emit itemsChanged();
  emit listIndexChanged(-1);
}

void ComboModel::addItem(const QString& item) {
  items_ << item;
  emit itemsChanged();
}

void ComboModel::clear() { setItems({}); }

bool ComboModel::setListIndex(int i) {
  if (i < -1 || i >= items_.size()) return false;
  listIndex_ = i;
  text_ = i >= 0 ? items_[i] : QString();
  emit listIndexChanged(i);
  return true;
}

QString ComboModel::text() const { return text_; }

void ComboModel::setText(const QString& t) {
  text_ = t;
  emit changed();
}

CheckModel::CheckModel(QString name, int index, FormModel* owner, Type type)
    : Control(type, std::move(name), index, owner) {}

void CheckModel::setValue(int v) {
  if (v == value_) return;
  value_ = v;
  emit valueChanged(v);
}

TabStripModel::TabStripModel(QString name, int index, FormModel* owner)
    : Control(Type::TabStrip, std::move(name), index, owner) {}

void TabStripModel::setTabs(const QStringList& captions) {
  tabs_ = captions;
  if (selected_ >= tabs_.size()) selected_ = 0;
  emit changed();
}

void TabStripModel::setSelected(int i) {
  if (i < 0 || i >= tabs_.size()) return;
  selected_ = i;
  emit selectedChanged(i);
}

QString TabStripModel::selectedCaption() const {
  return selected_ >= 0 && selected_ < tabs_.size() ? tabs_[selected_] : QString();
}

}  // namespace orv
