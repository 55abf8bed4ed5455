#include "gui/form_controls_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>

#include "gui/control_metrics.h"
#include "gui/shown_follower.h"
#include "gui/value_field_widget.h"
#include "gui/xbutton.h"

namespace orv::gui {

namespace {
constexpr int kTabBarHeight = 24;  // px

}  // namespace

TabStripWidget::TabStripWidget(TabStripModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  tabs_ = new QTabBar(this);
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  tabs_->setFont(controlFont(13, true));
  for (const QString& t : model.tabs()) tabs_->addTab(t);
  tabs_->setCurrentIndex(model.selected());
  connect(tabs_, &QTabBar::currentChanged, &model_, [this](int i) {
    if (i >= 0 && i != model_.selected()) model_.setSelected(i);
  });
  connect(&model_, &TabStripModel::selectedChanged, tabs_, [this](int i) {
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(i);
  });
}

void TabStripWidget::setTabVisible(int tab, bool visible) {
  if (tab >= 0 && tab < tabs_->count()) tabs_->setTabVisible(tab, visible);
}

void TabStripWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  tabs_->setGeometry(4, 0, width() - 8, kTabBarHeight);
}

void TabStripWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF panel(0.5, kTabBarHeight - 1 + 0.5, width() - 1, height() - kTabBarHeight);
  p.setPen(QColor(0xa9, 0xb5, 0xc6));
  p.setBrush(QColor(0xf4, 0xf6, 0xfa));
  p.drawRoundedRect(panel, 4, 4);
}

FormControlsView::FormControlsView(FormModel& form, QWidget* root, Factory factory, TabFilter tabFilter)
    : QObject(root), form_(form), root_(root), factory_(std::move(factory)), tabFilter_(std::move(tabFilter)) {
  follower_ = new ShownFollower(root_, [this] { applyAll(); });
  for (Control* c : form.controls()) {
    QWidget* parent = c->container().isEmpty() ? root_ : containerWidget(c->container());
    if (!parent) parent = root_;
    QWidget* w = build(*c, parent);
    if (!w) continue;
    widgets_.insert(key(c->name(), c->index()), w);
    byControl_.insert(c, w);
    connect(c, &Control::changed, this, [this, c] { refreshWhenShown(*c); });
    if (auto* t = qobject_cast<TabStripModel*>(c))
      connect(t, &TabStripModel::selectedChanged, this, [this, t] {
        for (Control* child : form_.controlsIn(t->name())) refreshWhenShown(*child);
      });
  }
  applyAll();
}

void FormControlsView::refreshWhenShown(Control& c) {
  if (root_->isVisible() && !follower_->held())
    refresh(c);
  else
    follower_->request();
}

void FormControlsView::fillWhenShown(const std::function<void()>& fill) {
  if (root_->isVisible() && !follower_->held()) {
    fill();
  } else {
    contentsStale_ = true;
    follower_->request();
  }
}

QWidget* FormControlsView::widget(const QString& name, int index) const { return widgets_.value(key(name, index)); }

QWidget* FormControlsView::containerWidget(const QString& container) const {
  // An element of a control array is named with its index, "Frame(1)";
  // without this its children would sit at the window's origin.
  const qsizetype open = container.lastIndexOf(QLatin1Char('('));
  if (open > 0 && container.endsWith(QLatin1Char(')'))) {
    bool ok = false;
    const int index = container.mid(open + 1, container.size() - open - 2).toInt(&ok);
    if (ok) return widget(container.left(open), index);
  }
  return widget(container);
}

XButton* FormControlsView::button(const QString& name, int index) const {
  return qobject_cast<XButton*>(widget(name, index));
}

QWidget* FormControlsView::build(Control& c, QWidget* parent) {
  if (factory_)
    if (QWidget* w = factory_(c, parent)) return w;
  switch (c.type()) {
    case Control::Type::ValueField: {
      auto* field = static_cast<ValueField*>(&c);
      auto* v = new ValueFieldWidget(field, parent);
      v->setFitsFonts(true);
      return v;
    }
    case Control::Type::Frame: {
      auto* f = new QFrame(parent);
      f->setObjectName(c.name());
      f->setStyleSheet(QStringLiteral("QFrame#%1 { background: #ffffff; border: 1px solid #c3ccd8; "
                                      "border-radius: 5px; }")
                           .arg(c.name()));
      return f;
    }
    case Control::Type::Label: {
      auto* l = new QLabel(parent);
      if (c.name() == QLatin1String("FrameCaption")) {
        l->setFont(controlFont(13, true));
        l->setStyleSheet(QStringLiteral("color: #1f3b63; border: none; border-bottom: 1px solid #dde3ec;"));
      } else {
        l->setFont(controlFont(13));
        l->setStyleSheet(QStringLiteral("border: none;"));
        // A label two lines high or more is a note: its text wraps inside it.
        if (c.geometry().height >= 480) {
          l->setWordWrap(true);
          l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
      }
      return l;
    }
    case Control::Type::TabStrip:
      return new TabStripWidget(static_cast<TabStripModel&>(c), parent);
    case Control::Type::ListBox: {
      auto* list = new QListWidget(parent);
      auto* model = static_cast<ComboModel*>(&c);
      auto sync = [list, model] {
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(model->items());
        list->setCurrentRow(model->listIndex());
      };
      sync();
      fills_.push_back(sync);
      connect(model, &ComboModel::itemsChanged, list, [this, sync] { fillWhenShown(sync); });
      connect(model, &ComboModel::listIndexChanged, list, [this, list, model] {
        fillWhenShown([list, model] {
          const QSignalBlocker block(list);
          list->setCurrentRow(model->listIndex());
        });
      });
      return list;
    }
    case Control::Type::ComboBox: {
      auto* combo = new QComboBox(parent);
      auto* model = static_cast<ComboModel*>(&c);
      auto sync = [combo, model] {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(model->items());
        combo->setCurrentIndex(model->listIndex());
      };
      sync();
      fills_.push_back(sync);
      connect(model, &ComboModel::itemsChanged, combo, [this, sync] { fillWhenShown(sync); });
      connect(model, &ComboModel::listIndexChanged, combo, [this, sync] { fillWhenShown(sync); });
      connect(combo, &QComboBox::activated, model, [model](int i) { model->setListIndex(i); });
      return combo;
    }
    case Control::Type::CheckBox:
    case Control::Type::OptionButton: {
      auto* model = static_cast<CheckModel*>(&c);
      QAbstractButton* b = c.type() == Control::Type::CheckBox ? static_cast<QAbstractButton*>(new QCheckBox(parent))
                                                               : new QRadioButton(parent);
      b->setAutoExclusive(false);
      b->setFont(controlFont(13));
      b->setChecked(model->isChecked());
      connect(model, &CheckModel::valueChanged, b, [b](int v) {
        const QSignalBlocker block(b);
        b->setChecked(v == 1);
      });
      connect(b, &QAbstractButton::clicked, model, [model, b] { model->setValue(b->isChecked() ? 1 : 0); });
      return b;
    }
    case Control::Type::Button:
      return new XButton(c.caption(), 4, parent);
  }
  return nullptr;
}

void FormControlsView::refreshAll() { follower_->request(); }

void FormControlsView::applyAll() {
  if (contentsStale_) {
    contentsStale_ = false;
    for (const auto& fill : fills_) fill();
  }
  for (Control* c : form_.controls()) refresh(*c);
  for (Control* c : form_.controls())
    if (auto* strip = qobject_cast<TabStripWidget*>(widget(c->name(), c->index()))) {
      const auto* t = static_cast<TabStripModel*>(c);
      for (int i = 0; i < t->tabs().size(); ++i)
        strip->setTabVisible(i, !tabFilter_ || tabFilter_(c->name(), i));
    }
}

void FormControlsView::refresh(Control& c) {
  QWidget* w = byControl_.value(&c);
  if (!w) return;
  const TwipsRect& g = c.geometry();
  if (auto* v = qobject_cast<ValueFieldWidget*>(w)) {
    v->placeAtFieldGeometry();
    v->resize(v->sizeHint());
  } else {
    w->setGeometry(pxRect(g.left, g.top, g.width, g.height));
  }
  w->setVisible(c.isVisible() && form_.onSelectedTab(c));
  w->setEnabled(c.isEnabled());
  if (!qobject_cast<ValueFieldWidget*>(w)) w->setToolTip(c.toolTip());
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(c.caption());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(c.caption());
}

}  // namespace orv::gui
