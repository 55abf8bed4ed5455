#include "magnetics/designer_screen.h"

#include "core/db/database.h"
#include "core/literal_text.h"
#include "core/services/messenger.h"
#include "frame/command_keys.h"
#include "frame/feature_switch.h"

namespace orv::magnetics {

DesignerScreen::DesignerScreen(const QString& name, const QString& caption, FormContext* context,
                               WindowServices* toolbarServices, QObject* parent)
    : QObject(parent), form_(std::make_unique<FormModel>(name, context)) {
  form_->setCaption(caption);
  controlBar_ = std::make_unique<ControlBarModel>(form_.get(), toolbarServices);
  MenuArray* file = menus_.addMenu(QStringLiteral("&File"), QStringLiteral("submenu_file"), {QStringLiteral("&Print")});
  connect(file, &MenuArray::triggered, this, [this](int) { controlBar_->executeCommand(QLatin1String(cmd::Print)); });
  menus_.addMirrored(QStringLiteral("&View"), QStringLiteral("submenu_view"), QStringLiteral("view"), *controlBar_);
  menus_.addMirrored(QStringLiteral("&Window"), QStringLiteral("submenu_window"), QStringLiteral("window"),
                     *controlBar_);
  menus_.addMirrored(QStringLiteral("&Web Links"), QStringLiteral("submenu_weblinks"), QStringLiteral("weblinks"),
                     *controlBar_);
}

DesignerScreen::~DesignerScreen() = default;

void DesignerScreen::setUpToolbar() {
  controlBar_->initialiseToolbar(1, 0);
  controlBar_->setStatus(false, false, {QLatin1String(cmd::Simple), QLatin1String(cmd::Advanced), QStringLiteral("sep1")});
  controlBar_->setWebLinks(QStringLiteral("wwwlinks_bm"));
  controlBar_->setMenu({&menus_.at(1), &menus_.at(2), &menus_.at(3)});
  controlBar_->setEnabledStateOfAllSelectors(false);
}

uint32_t DesignerScreen::coreBoxColour(int index) const { return colours_[index == 1 ? 1 : 0]; }

void DesignerScreen::setCoreBoxColour(int index, bool fixed) {
  const int i = index == 1 ? 1 : 0;
  const uint32_t c = fixed ? kCoreFixedColour : kCoreFreeColour;
  if (colours_[i] == c) return;
  colours_[i] = c;
  emit coreBoxColourChanged(i);
}

bool DesignerScreen::queryUnload(bool byUser) {
  if (!byUser) return false;
  services_.windowOps.saveAndHide(*form_);
  return true;
}

void DesignerScreen::unload() { services_.windowOps.saveAndHide(*form_); }

void DesignerScreen::editUserDataClicked() {
  if (hooks_.editUserData)
    hooks_.editUserData();
  else
    showNotAvailable(QStringLiteral("The user core editor"));
}

void DesignerScreen::say(const QString& text) const {
  if (services_.messenger) services_.messenger->msg(form_->name(), text, msg::Ok, 0);
}

void DesignerScreen::showNotAvailable(const QString& what) const {
  say(what + QStringLiteral(" is not yet available"));
}

bool DesignerScreen::advancedSwitch(const char* name) const {
  return featureSwitchOn(services_.advanced, literalText(name));
}

struct DesignerScreen::CoreRead {
  RowSet read;
  std::shared_ptr<const std::vector<CoreRow>> usable;
  QStringList skipped;
};

std::shared_ptr<const std::vector<CoreRow>> DesignerScreen::readCores() const {
  std::optional<RowSet> rows;
  if (services_.database) rows = readCoreTableRows(*services_.database);
  if (!rows) {
    say(QString::fromLatin1(kCoreTableUnreadable));
    return nullptr;
  }
  if (!coreRead_ || &coreRead_->read.rows() != &rows->rows()) {
    auto fresh = std::make_unique<CoreRead>();
    fresh->read = *rows;
    fresh->usable = std::make_shared<const std::vector<CoreRow>>(usableCores(coreRowsOf(*rows), &fresh->skipped));
    coreRead_ = std::move(fresh);
  }
  const QStringList& skipped = coreRead_->skipped;
  // Told once for the same rows, not on every design that reads the table.
  QStringList& told = *services_.skippedCoresTold;
  if (!skipped.isEmpty() && skipped != told)
    say(QStringLiteral("These cores of the Inductor Core Types table were left out, as their figures cannot be "
                       "designed with; correct them in Edit User Data :¬") +
        skipped.join(QStringLiteral("¬")));
  told = skipped;
  return coreRead_->usable;
}

void DesignerScreen::fillCoreBox(ComboModel& box, CheckModel& fix, const QStringList& names, int fallback) {
  const QString fixed = fix.isChecked() ? box.text() : QString();
  box.setItems(names);
  if (!fixed.isEmpty() && names.contains(fixed)) {
    showCoreName(box, fixed);
    return;
  }
  if (fix.isChecked()) {
    fix.setValue(0);
    if (!fixed.isEmpty())
      say(QStringLiteral("The fixed core %1 is no longer in the core table; the design will choose the core").arg(fixed));
  }
  if (fallback < names.size())
    box.setListIndex(fallback);
  else
    showCoreName(box, QString());
}

void showCoreName(ComboModel& box, const QString& name) {
  const int i = box.items().indexOf(name);
  if (i >= 0 && !name.isEmpty()) {
    box.setListIndex(i);
  } else {
    box.setListIndex(-1);
    box.setText(name);
  }
}

}  // namespace orv::magnetics
