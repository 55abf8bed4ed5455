#include "gui/control_bar_widget.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/control_metrics.h"
#include "gui/toolbar_icons.h"

namespace orv::gui {

namespace {

// Selector row in twips: caption button (left, width) and pull-down (left,
// width) per item kind.
struct SelectorGeometry {
  int buttonLeft, buttonWidth, listLeft, listWidth;
};
constexpr SelectorGeometry kSelectors[4] = {
    {45, 525, 510, 1380}, {1860, 675, 2460, 2205}, {4620, 795, 5370, 1725}, {7050, 1365, 8370, 3525}};
constexpr int kRowTop = 60;
constexpr int kButtonHeight = 345;
constexpr int kListHeight = 330;
constexpr int kRowHeight = 375;
constexpr int kDesignWidth = 11820;
constexpr int kRightMargin = 45;  // as the first caption button's left

// A pull-down that asks its model for the entries just before it drops.
class SelectorCombo : public QComboBox {
 public:
  SelectorCombo(std::function<void()> beforePopup, QWidget* parent)
      : QComboBox(parent), beforePopup_(std::move(beforePopup)) {}
  void showPopup() override {
    beforePopup_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> beforePopup_;
};

int modifierMask(Qt::KeyboardModifiers m) {
  int mask = 0;
  if (m & Qt::ShiftModifier) mask |= ControlBarModel::Shift;
  if (m & Qt::ControlModifier) mask |= ControlBarModel::Ctrl;
  if (m & Qt::AltModifier) mask |= ControlBarModel::Alt;
  return mask;
}


}  // namespace

ControlBarWidget::ControlBarWidget(ControlBarModel& model, const ToolbarIcons* icons, QWidget* parent)
    : QWidget(parent), model_(model), icons_(icons) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("thetoolbar"));
  toolBar_->setIconSize(QSize(24, 24));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  layout->addWidget(toolBar_);

  details_ = new QWidget(this);
  details_->setObjectName(QStringLiteral("details_frame"));
  details_->setMinimumSize(px(kDesignWidth), px(kRowHeight) + 6);
  details_->setFixedHeight(px(kRowHeight) + 6);
  layout->addWidget(details_);

  for (int k = 0; k < 4; ++k) {
    const SelectorGeometry& g = kSelectors[k];
    auto* b = new QPushButton(details_);
    b->setObjectName(QStringLiteral("CaptionSelector_%1").arg(k));
    b->setGeometry(pxRect(g.buttonLeft, kRowTop, g.buttonWidth, kButtonHeight));
    b->setFocusPolicy(Qt::TabFocus);
    connect(b, &QPushButton::clicked, this, [this, k] { model_.captionSelectorClicked(k); });
    captions_[k] = b;

    auto* c = new SelectorCombo([this, k] { fillSelector(k); }, details_);
    c->setObjectName(QStringLiteral("details_%1").arg(k));
    c->setEditable(true);
    c->lineEdit()->setReadOnly(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // The last pull-down would reach past the bar's right end (and be cut
    // off by the window's edge): it ends a margin short of it instead.
    const int listWidth = std::min(g.listWidth, kDesignWidth - kRightMargin - g.listLeft);
    c->setGeometry(pxRect(g.listLeft, kRowTop, listWidth, kListHeight));
    c->view()->setMinimumWidth(px(listWidth));
    c->setFont(controlFont(12));
    c->view()->setFont(controlFont(12));
    connect(c, &QComboBox::activated, this, [this, k](int row) {
      model_.selectorEntryChosen(k, row);
      syncSelector(k);
    });
    selectors_[k] = c;
    syncSelector(k);
  }

  connect(&model_, &ControlBarModel::buttonsChanged, this, &ControlBarWidget::rebuildButtons);
  connect(&model_, &ControlBarModel::selectorChanged, this, &ControlBarWidget::syncSelector);
  // Queued: the menu drops once the button has finished its own press.
  connect(
      &model_, &ControlBarModel::dropDownRequested, this,
      [this](const QString& key) {
        if (auto* tb = qobject_cast<QToolButton*>(buttonWidget(key))) tb->showMenu();
      },
      Qt::QueuedConnection);
  rebuildButtons();
}

QWidget* ControlBarWidget::buttonWidget(const QString& key) const {
  for (QAction* a : toolBar_->actions())
    if (a->data().toString().compare(key, Qt::CaseInsensitive) == 0) return toolBar_->widgetForAction(a);
  return nullptr;
}

void ControlBarWidget::rebuildButtons() {
  toolBar_->clear();
  for (const ControlBarModel::Button& b : model_.buttons()) {
    if (b.style == ControlBarModel::Separator) {
      QAction* sep = toolBar_->addSeparator();
      sep->setData(b.key);
      sep->setVisible(b.visible);
      continue;
    }
    auto* a = new QAction(icons_ ? icons_->icon(b.image) : QIcon(), b.caption, toolBar_);
    a->setData(b.key);
    a->setToolTip(b.toolTip);
    a->setEnabled(b.enabled);
    a->setVisible(b.visible);
    const QString key = b.key;
    connect(a, &QAction::triggered, this, [this, key] { model_.buttonClicked(key); });
    if (b.style == ControlBarModel::DropDown) {
      auto* menu = new QMenu(toolBar_);
      int position = 0;
      for (const ControlBarModel::MenuEntry& e : b.menu) {
        ++position;
        if (!e.visible) continue;
        if (e.text == QLatin1String("-")) {
          menu->addSeparator();
          continue;
        }
        QAction* item = menu->addAction(e.text);
        connect(item, &QAction::triggered, this, [this, key, position] { model_.buttonMenuChosen(key, position); });
      }
      a->setMenu(menu);
    }
    toolBar_->addAction(a);
    if (auto* tb = qobject_cast<QToolButton*>(toolBar_->widgetForAction(a))) {
      if (b.style == ControlBarModel::DropDown) tb->setPopupMode(QToolButton::MenuButtonPopup);
      tb->installEventFilter(this);
    }
  }
  details_->setVisible(model_.selectorBarVisible());
}

bool ControlBarWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress)
    model_.mousePressed(modifierMask(static_cast<QMouseEvent*>(event)->modifiers()));
  return QWidget::eventFilter(watched, event);
}

void ControlBarWidget::syncSelector(int kind) {
  const ControlBarModel::Selector& s = model_.selector(kind);
  QPushButton* b = captions_[kind];
  b->setText(s.caption);
  b->setToolTip(s.buttonToolTip);
  b->setEnabled(s.buttonEnabled);
  b->setFont(controlFont(12, true));
  b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #7f86b8; border-radius: 3px; "
                                  "color: #1f2a44; padding: 0 4px; }"
                                  "QPushButton:hover { background: #d4d4ff; }"
                                  "QPushButton:pressed { background: #a8a8f0; }"
                                  "QPushButton:disabled { color: #8c90a8; background: #dcdcef; }")
                       .arg(rgb(s.buttonBackColor).name()));
  QComboBox* c = selectors_[kind];
  c->setToolTip(s.toolTip);
  c->setEnabled(s.enabled);
  c->setStyleSheet(QStringLiteral("QComboBox { background: %1; } QComboBox:disabled { color: #707070; }")
                       .arg(rgb(s.backColor).name()));
  // A long item name steps the font down so that it stays whole in the
  // pull-down's fixed width.
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = true;
  const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  fitFont(c->lineEdit(), s.text, field.width() - 6, 12);
  c->lineEdit()->setText(s.text);
  c->lineEdit()->setCursorPosition(0);
}

void ControlBarWidget::fillSelector(int kind) {
  model_.selectorAboutToDrop(kind);
  QComboBox* c = selectors_[kind];
  const QSignalBlocker block(c);
  c->clear();
  for (const SelectorEntry& e : model_.selector(kind).entries) c->addItem(e.name, e.id);
  c->setCurrentIndex(-1);
  c->lineEdit()->setText(model_.selector(kind).text);
  c->lineEdit()->deselect();
}

}  // namespace orv::gui
