#include "gui/validate_schematic_window.h"

#include <QLabel>
#include <QListWidget>

#include "display/validate_schematic.h"
#include "gui/control_metrics.h"
#include "gui/window_parts.h"
#include "gui/xbutton.h"

namespace orv::gui {

namespace {
// Twips: two columns with a margin round them.
constexpr int kMargin = 120, kColumnWidth = 3840, kGap = 240;
constexpr int kHeadingTop = 120, kNotFoundTop = 450, kListTop = 750, kListHeight = 3300;
constexpr int kHintTop = kListTop + kListHeight + 60, kRemoveTop = kHintTop + 330, kButtonHeight = 420;
constexpr int kExportTop = kRemoveTop + kButtonHeight + 240, kExportWidth = 2640;
constexpr int kWidth = 2 * kMargin + 2 * kColumnWidth + kGap, kHeight = kExportTop + kButtonHeight + kMargin;

QLabel* label(QWidget* parent, const char* text, int left, int top, int pixelSize, bool bold) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  l->setFont(controlFont(pixelSize, bold));
  l->setGeometry(pxRect(left, top, kColumnWidth, 300));
  return l;
}
}  // namespace

ValidateSchematicWindow::ValidateSchematicWindow(display::ValidateSchematic& model, WindowPositionStore* positions,
                                                 QWidget* parent)
    : FormWindow(model.form(), positions, parent), model_(model) {
  using VS = display::ValidateSchematic;
  setFixedSize(px(kWidth), px(kHeight));
  for (int i = 0; i < 2; ++i) {
    const int left = kMargin + i * (kColumnWidth + kGap);
    label(this, VS::kListLabels[i], left, kHeadingTop, 14, true);
    label(this, VS::kNotFoundLabels[i], left, kNotFoundTop, 12, false);
    label(this, VS::kDoubleClickLabels[i], left, kHintTop, 11, false)->setStyleSheet(QStringLiteral("color: #505050;"));

    QListWidget* list = new QListWidget(this);
    list->setGeometry(pxRect(left, kListTop, kColumnWidth, kListHeight));
    list->setFont(controlFont(12));
    list->setToolTip(QString::fromLatin1(VS::kListTips[i]));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Remove acts on the highlighted row only.
    followHighlightedRow(list, this, [this, i](int row) { model_.select(i, row); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this, i, list](QListWidgetItem* item) {
      model_.select(i, list->row(item));
      model_.listDoubleClicked(i);
    });
    lists_[i] = list;

    XButton* remove = new XButton(QString::fromLatin1(VS::kRemoveCaptions[i]), 5, this);
    remove->setGeometry(pxRect(left, kRemoveTop, 2160, kButtonHeight));
    remove->setToolTip(QString::fromLatin1(VS::kRemoveTip));
    connect(remove, &XButton::clicked, this, [this, i] { model_.removeClicked(i); });
    remove_[i] = remove;
  }
  export_ = new XButton(QString::fromLatin1(VS::kExportCaption), 5, this);
  export_->setGeometry(pxRect((kWidth - kExportWidth) / 2, kExportTop, kExportWidth, kButtonHeight));
  export_->setToolTip(QString::fromLatin1(VS::kExportTip));
  connect(export_, &XButton::clicked, this, [this] { model_.exportClicked(); });

  connect(&model, &VS::listsChanged, this, &ValidateSchematicWindow::reload);
  reload();
}

void ValidateSchematicWindow::reload() {
  for (int i = 0; i < 2; ++i) {
    QListWidget* list = lists_[i];
    const QSignalBlocker quiet(list);
    list->clear();
    for (const auto& item : model_.list(i)) list->addItem(item.text);
    if (model_.selected(i) >= 0) list->setCurrentRow(model_.selected(i));
  }
}

}  // namespace orv::gui
