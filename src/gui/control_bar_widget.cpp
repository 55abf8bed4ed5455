#include "gui/control_bar_widget.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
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
#include "gui/shown_follower.h"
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
    b->setFont(controlFont(12, true));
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

  // A hidden bar follows when it shows; a shown one at once, or, while the
  // wait box keeps the program busy with a batch, once the window events go
  // through again (as often as the screen can show it).
  follower_ = new ShownFollower(this, [this] { followStale(); }, [this] { return model_.services().isBusy(); });
  connect(&model_, &ControlBarModel::buttonsChanged, this, [this] {
    buttonsStale_ = true;
    follower_->request();
  });
  connect(&model_, &ControlBarModel::selectorChanged, this, &ControlBarWidget::selectorChanged);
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

// The model changes its buttons many times per calculation (the history
// menu alone is emptied and refilled after every one). The buttons are built
// once per set of keys and styles and brought up to date in place; building
// them anew on every change left the old actions and menus behind (a tool
// bar's clear() deletes neither), and a long run of designs grew without end.
void ControlBarWidget::rebuildButtons() {
  buttonsStale_ = false;
  const std::vector<ControlBarModel::Button>& buttons = model_.buttons();
  if (!buttonsBuiltFor(buttons)) buildButtons(buttons);
  for (std::size_t i = 0; i < buttons.size(); ++i) syncButton(views_[i], buttons[i]);
  // A button hidden or shown goes at once, not at the next layout pass.
  toolBar_->layout()->activate();
  details_->setVisible(model_.selectorBarVisible());
}

bool ControlBarWidget::buttonsBuiltFor(const std::vector<ControlBarModel::Button>& buttons) const {
  return std::equal(buttons.begin(), buttons.end(), views_.begin(), views_.end(),
                    [](const ControlBarModel::Button& b, const ButtonView& v) { return b.key == v.key && b.style == v.style; });
}

void ControlBarWidget::buildButtons(const std::vector<ControlBarModel::Button>& buttons) {
  // Later, not now: the change may come from one of these actions' own
  // triggered signal or from an entry of one of these menus.
  for (const ButtonView& v : views_) {
    toolBar_->removeAction(v.action);
    v.action->deleteLater();
    if (v.menu) v.menu->deleteLater();
  }
  views_.clear();
  for (const ControlBarModel::Button& b : buttons) {
    ButtonView v{b.key, b.style};
    if (b.style == ControlBarModel::Separator) {
      v.action = toolBar_->addSeparator();
      v.action->setData(b.key);
      views_.push_back(v);
      continue;
    }
    v.action = new QAction(toolBar_);
    v.action->setData(b.key);
    const QString key = b.key;
    connect(v.action, &QAction::triggered, this, [this, key] { model_.buttonClicked(key); });
    if (b.style == ControlBarModel::DropDown) {
      v.menu = new QMenu(toolBar_);
      v.action->setMenu(v.menu);
    }
    toolBar_->addAction(v.action);
    if (auto* tb = qobject_cast<QToolButton*>(toolBar_->widgetForAction(v.action))) {
      if (v.menu) tb->setPopupMode(QToolButton::MenuButtonPopup);
      tb->installEventFilter(this);
    }
    views_.push_back(v);
  }
}

void ControlBarWidget::syncButton(ButtonView& view, const ControlBarModel::Button& b) {
  view.action->setVisible(b.visible);
  if (b.style == ControlBarModel::Separator) return;
  if (view.image != b.image) {
    view.action->setIcon(icons_ ? icons_->icon(b.image) : QIcon());
    view.image = b.image;
  }
  view.action->setText(b.caption);
  view.action->setToolTip(b.toolTip);
  view.action->setEnabled(b.enabled);
  if (view.menu) syncMenu(view, b.menu);
}

// A menu keeps the entries it has had: one that shrinks hides the entries
// past its end, and one that grows again shows them with their new text.
void ControlBarWidget::syncMenu(const ButtonView& view, const std::vector<ControlBarModel::MenuEntry>& entries) {
  const QList<QAction*> items = view.menu->actions();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    QAction* item = nullptr;
    if (i < static_cast<std::size_t>(items.size())) {
      item = items[static_cast<qsizetype>(i)];
    } else {
      item = view.menu->addAction(QString());
      const QString key = view.key;
      const int position = static_cast<int>(i) + 1;  // the model counts hidden entries and separators too
      connect(item, &QAction::triggered, this, [this, key, position] { model_.buttonMenuChosen(key, position); });
    }
    const ControlBarModel::MenuEntry& e = entries[i];
    const bool separator = e.text == QLatin1String("-");
    item->setSeparator(separator);
    item->setText(separator ? QString() : e.text);
    item->setVisible(e.visible);
  }
  for (qsizetype i = static_cast<qsizetype>(entries.size()); i < items.size(); ++i) items[i]->setVisible(false);
}

bool ControlBarWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress)
    model_.mousePressed(modifierMask(static_cast<QMouseEvent*>(event)->modifiers()));
  return QWidget::eventFilter(watched, event);
}

void ControlBarWidget::selectorChanged(int kind) {
  selectorStale_[kind] = true;
  follower_->request();
}

void ControlBarWidget::followStale() {
  if (buttonsStale_) rebuildButtons();
  for (int k = 0; k < 4; ++k)
    if (selectorStale_[k]) syncSelector(k);
}

void ControlBarWidget::syncSelector(int kind) {
  selectorStale_[kind] = false;
  const ControlBarModel::Selector& s = model_.selector(kind);
  SelectorShown& shown = shown_[kind];
  QPushButton* b = captions_[kind];
  if (b->text() != s.caption) b->setText(s.caption);
  if (b->toolTip() != s.buttonToolTip) b->setToolTip(s.buttonToolTip);
  b->setEnabled(s.buttonEnabled);
  QComboBox* c = selectors_[kind];
  if (c->toolTip() != s.toolTip) c->setToolTip(s.toolTip);
  c->setEnabled(s.enabled);
  if (!shown.styled || shown.buttonBackColor != s.buttonBackColor)
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #7f86b8; border-radius: 3px; "
                                    "color: #1f2a44; padding: 0 4px; }"
                                    "QPushButton:hover { background: #d4d4ff; }"
                                    "QPushButton:pressed { background: #a8a8f0; }"
                                    "QPushButton:disabled { color: #8c90a8; background: #dcdcef; }")
                         .arg(rgb(s.buttonBackColor).name()));
  if (!shown.styled || shown.backColor != s.backColor)
    colourComboBox(c, rgb(s.backColor),
                   QStringLiteral("QComboBox { background: %1; } QComboBox:disabled { color: #707070; }")
                       .arg(rgb(s.backColor).name()));
  shown.styled = true;
  shown.buttonBackColor = s.buttonBackColor;
  shown.backColor = s.backColor;
  // A long item name steps the font down so that it stays whole in the
  // pull-down's fixed width.
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = true;
  const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  if (shown.text != s.text || shown.fieldWidth != field.width() || c->lineEdit()->text() != s.text) {
    fitFont(c->lineEdit(), s.text, field.width() - 6, 12);
    c->lineEdit()->setText(s.text);
    c->lineEdit()->setCursorPosition(0);
    shown.text = s.text;
    shown.fieldWidth = field.width();
  }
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
