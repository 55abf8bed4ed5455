#include "core/forms/form_model.h"

#include <algorithm>

#include "core/design_stamp.h"
#include "core/same_name.h"

namespace orv {

FormModel::FormModel(QString name, FormContext* context, QObject* parent)
    : QObject(parent), name_(std::move(name)), context_(context), caption_(name_) {}

FormModel::~FormModel() = default;

void FormModel::playClick() const {
  if (context_ && context_->clickSound) context_->clickSound();
}

QLocale FormModel::userLocale() const { return context_ ? context_->locale : QLocale(); }

void FormModel::setCaption(const QString& c) {
  if (c == caption_) return;
  caption_ = c;
  emit captionChanged(c);
  emit titleChanged(title());
}

void FormModel::markCurrentDesign() {
  DesignStamp* design = context_ ? context_->design : nullptr;
  if (!design) return;
  if (!followsDesign_) {
    followsDesign_ = true;
    connect(design, &DesignStamp::advanced, this, &FormModel::designAdvanced);
  }
  madeFor_ = design->current();
  designAdvanced();
}

void FormModel::markDesignOf(const FormModel& source) {
  markCurrentDesign();
  if (source.madeFor_ == 0) return;  // nothing of a design there: nothing older either
  madeFor_ = source.madeFor_;
  designAdvanced();
}

void FormModel::markNoDesign() {
  madeFor_ = 0;
  designAdvanced();
}

void FormModel::putBackDesignMark(const DesignMark& mark) {
  if (mark.madeFor == 0) {
    markNoDesign();
    return;
  }
  markCurrentDesign();
  if (mark.current) return;
  madeFor_ = mark.madeFor;
  designAdvanced();
}

void FormModel::designAdvanced() {
  const bool outOfDate = madeFor_ != 0 && context_ && context_->design && madeFor_ != context_->design->current();
  if (outOfDate == outOfDate_) return;
  outOfDate_ = outOfDate;
  emit titleChanged(title());
}

bool FormModel::isOutOfDate() const { return outOfDate_; }

bool FormModel::showsCurrentDesign() const {
  return madeFor_ != 0 && context_ && context_->design && madeFor_ == context_->design->current();
}

QString FormModel::title() const { return outOfDate_ ? caption_ + QLatin1String(kOutOfDate) : caption_; }

void FormModel::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  emit enabledChanged(e);
}

void FormModel::setMinimized(bool m) { minimized_ = m; }

void FormModel::show(bool withSize) {
  visible_ = true;
  wasShown_ = true;
  minimized_ = false;
  emit showRequested(withSize);
}

void FormModel::hide() {
  visible_ = false;
  emit hideRequested();
}

void FormModel::unload() {
  visible_ = false;
  emit unloadRequested();
}

void FormModel::setVisibleFromView(bool v) {
  visible_ = v;
  if (v) wasShown_ = true;
}

void FormModel::place(const TwipsRect& r, bool withSize) {
  geometry_.left = r.left;
  geometry_.top = r.top;
  if (withSize) {
    geometry_.width = r.width;
    geometry_.height = r.height;
  }
  emit placeRequested(geometry_, withSize);
}

ValueField* FormModel::addField(const ValueField::Definition& def) {
  auto f = std::make_unique<ValueField>(def, this);
  ValueField* raw = f.get();
  adopt(std::move(f));
  return raw;
}

ComboModel* FormModel::addCombo(const QString& name, int index, Control::Type type) {
  auto c = std::make_unique<ComboModel>(name, index, this, type);
  ComboModel* raw = c.get();
  adopt(std::move(c));
  return raw;
}

CheckModel* FormModel::addCheck(const QString& name, int index, Control::Type type) {
  auto c = std::make_unique<CheckModel>(name, index, this, type);
  CheckModel* raw = c.get();
  adopt(std::move(c));
  return raw;
}

TabStripModel* FormModel::addTabStrip(const QString& name, int index) {
  auto c = std::make_unique<TabStripModel>(name, index, this);
  TabStripModel* raw = c.get();
  adopt(std::move(c));
  return raw;
}

Control* FormModel::addControl(Control::Type type, const QString& name, int index) {
  auto c = std::make_unique<Control>(type, name, index, this);
  Control* raw = c.get();
  adopt(std::move(c));
  return raw;
}

void FormModel::adopt(std::unique_ptr<Control> c) {
  controls_.push_back(c.get());
  // The first control of a name and index is the one found.
  const std::pair<QString, int> key(c->name(), c->index());
  if (!byName_.contains(key)) byName_.insert(key, c.get());
  for (Recent& r : recent_) r = Recent{};  // a name not found before may be found now
  owned_.push_back(std::move(c));
}

std::vector<ValueField*> FormModel::fields() const {
  std::vector<ValueField*> out;
  for (Control* c : controls_)
    if (c->type() == Control::Type::ValueField) out.push_back(static_cast<ValueField*>(c));
  return out;
}

std::vector<ComboModel*> FormModel::combos() const {
  std::vector<ComboModel*> out;
  for (Control* c : controls_)
    if (c->type() == Control::Type::ComboBox) out.push_back(static_cast<ComboModel*>(c));
  return out;
}

Control* FormModel::control(const QString& name, int index) const {
  const auto at = reinterpret_cast<std::uintptr_t>(name.constData());
  Recent& slot = recent_[((at >> 4) ^ static_cast<std::uintptr_t>(index)) % std::size(recent_)];
  // The same text: shared with the slot's copy (which keeps it from being
  // changed in place), or the same static text.
  const bool same = slot.index == index && slot.name.size() == name.size() &&
                    (slot.name.isSharedWith(name) ||
                     (!name.isSharedWith(name) && slot.name.constData() == name.constData()));
  if (same) return slot.control;
  // The key made once: a pair of a QString converted to the table's pair
  // copied the name a second time on every look-up.
  Control* found = byName_.value(std::pair<TextKey, int>(name, index), nullptr);
  slot = {name, index, found};
  return found;
}

ValueField* FormModel::field(const QString& name, int index) const {
  Control* c = control(name, index);
  return c && c->type() == Control::Type::ValueField ? static_cast<ValueField*>(c) : nullptr;
}

ComboModel* FormModel::combo(const QString& name, int index) const {
  Control* c = control(name, index);
  return c && (c->type() == Control::Type::ComboBox || c->type() == Control::Type::ListBox)
             ? static_cast<ComboModel*>(c)
             : nullptr;
}

CheckModel* FormModel::check(const QString& name, int index) const {
  Control* c = control(name, index);
  return c && (c->type() == Control::Type::CheckBox || c->type() == Control::Type::OptionButton)
             ? static_cast<CheckModel*>(c)
             : nullptr;
}

TabStripModel* FormModel::tabStrip(const QString& name, int index) const {
  Control* c = control(name, index);
  return c && c->type() == Control::Type::TabStrip ? static_cast<TabStripModel*>(c) : nullptr;
}

std::vector<Control*> FormModel::controlsIn(const QString& container) const {
  std::vector<Control*> out;
  for (Control* c : controls_)
    if (c->container() == container) out.push_back(c);
  return out;
}

bool FormModel::onSelectedTab(const Control& c) const {
  const TabStripModel* strip = tabStrip(c.container());
  return !strip || c.tab() < 0 || c.tab() == strip->selected();
}

namespace {

// Whether the control sits in one of the frames: texts compared for
// equality, most told apart by their length alone (the list's contains()
// orders every pair of texts, for every control of a window, at every
// design a walk loads).
bool inFrames(const QStringList& frames, const Control& c) {
  const QString& container = c.container();
  return std::any_of(frames.begin(), frames.end(), [&container](const QString& f) { return text::sameText(f, container); });
}

}  // namespace

void setFramesVisible(FormModel& form, const QStringList& frames, bool visible) {
  for (const QString& frame : frames)
    if (Control* f = form.control(frame)) f->setVisible(visible);
  for (Control* c : form.controls())
    if (inFrames(frames, *c)) c->setVisible(visible);
}

void clearValuesInFrames(FormModel& form, const QStringList& frames) {
  for (Control* c : form.controls())
    if (c->type() == Control::Type::ValueField && inFrames(frames, *c)) static_cast<ValueField*>(c)->clear();
}

}  // namespace orv
