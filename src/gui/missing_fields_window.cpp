#include "gui/missing_fields_window.h"

#include <QLabel>
#include <QListWidget>

#include "core/forms/missing_fields.h"
#include "gui/backdrop_pictures.h"
#include "gui/control_metrics.h"

namespace orv::gui {

namespace {
constexpr int kListLeft = 1470, kListWidth = 3645, kListHeight = 1500;
}

MissingFieldsWindow::MissingFieldsWindow(MissingFields* model, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), model_(model), list_(new QListWidget(this)) {
  setObjectName(QString::fromLatin1(MissingFields::kWindowName));
  setWindowTitle(QString::fromLatin1(MissingFields::kCaption));
  setWindowModality(Qt::NonModal);
  setFixedSize(px(kListLeft + kListWidth), px(kListHeight));

  auto* picture = new QLabel(this);
  picture->setPixmap(QPixmap::fromImage(warningSign(64)));
  picture->setAlignment(Qt::AlignCenter);
  picture->setGeometry(0, 0, px(kListLeft), px(kListHeight));

  list_->setGeometry(px(kListLeft), 0, px(kListWidth), px(kListHeight));
  list_->setFont(controlFont(12));
  list_->setToolTip(QString::fromLatin1(MissingFields::kToolTip));
  list_->setStyleSheet(QStringLiteral("QListWidget { background: rgb(224, 224, 255); border: 1px solid #9090c0; }"));
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // Each line carries the number of its field, whatever order the list shows.
    model_->follow(item->data(Qt::UserRole).toInt());
  });
  connect(model, &MissingFields::changed, this, &MissingFieldsWindow::reload);
  connect(model, &MissingFields::showRequested, this, [this] {
    reload();
    show();
    raise();
  });
  connect(model, &MissingFields::hideRequested, this, &QWidget::hide);
  reload();
}

void MissingFieldsWindow::reload() {
  list_->clear();
  const QStringList& lines = model_->lines();
  for (int i = 0; i < lines.size(); ++i) {
    auto* item = new QListWidgetItem(lines[i], list_);
    item->setData(Qt::UserRole, i);
  }
}

}  // namespace orv::gui
