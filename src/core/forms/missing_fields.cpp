#include "core/forms/missing_fields.h"

#include "core/forms/form_model.h"
#include "core/forms/value_field.h"
#include "core/services/messenger.h"

namespace orv {

MissingFields::MissingFields(Messenger* messenger, QObject* parent) : QObject(parent), messenger_(messenger) {}

void MissingFields::reset() {
  lines_.clear();
  fields_.clear();
  shown_ = false;
  emit changed();
  emit hideRequested();
}

void MissingFields::add(const QString& description, ValueField* field) {
  if (lines_.contains(description)) return;
  lines_ << description;
  fields_.emplace_back(field);
  emit changed();
}

int MissingFields::countItems(bool showIfMissing) {
  if (showIfMissing && !lines_.isEmpty()) {
    shown_ = true;
    emit showRequested();
  }
  return static_cast<int>(lines_.size());
}

bool MissingFields::isEmpty(bool askToShow) {
  if (lines_.isEmpty()) return true;
  if (askToShow && messenger_) {
    const int r = messenger_->msg(QString::fromLatin1(kWindowName),
                                  QStringLiteral("Required fields are missing, do you wish to see the list ?"),
                                  msg::YesNo, 0);
    if (r == msg::Yes) {
      shown_ = true;
      emit showRequested();
    }
  }
  return false;
}

ValueField* MissingFields::fieldAt(int line) const {
  if (line < 0 || line >= static_cast<int>(fields_.size())) return nullptr;
  return fields_[static_cast<size_t>(line)].data();
}

void MissingFields::follow(int line) {
  if (line < 0 || line >= lines_.size()) return;
  ValueField* f = fieldAt(line);
  if (!f) {
    if (messenger_) messenger_->msg(QString::fromLatin1(kWindowName), QStringLiteral("This field cannot be displayed"));
    return;
  }
  if (FormModel* form = f->owner()) {
    if (form->isMinimized()) form->setMinimized(false);
    emit showOwnerRequested(f);
    form->show(false);
  }
  if (f->isVisible()) f->startFlash();
}

}  // namespace orv
