#include "gui/options_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "core/options.h"

namespace orv::gui {

OptionsWindow::OptionsWindow(Options& options, QWidget* parent)
    : FormWindow(options.form(), nullptr, parent, Qt::Dialog), options_(options) {
  FormModel& f = options.form();
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  TabStripModel* strip = f.tabStrip(QStringLiteral("TabStrip1"));
  panel_ = new QFrame(this);
  panel_->setFrameShape(QFrame::StyledPanel);
  panel_->setObjectName(QStringLiteral("optionsPanel"));
  tabs_ = new QTabBar(this);
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  for (const QString& t : strip->tabs()) tabs_->addTab(t);
  tabs_->setCurrentIndex(strip->selected());
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int i) {
    if (i >= 0) options_.tabClicked(i);
  });
  connect(strip, &TabStripModel::selectedChanged, tabs_, &QTabBar::setCurrentIndex);

  // Frames first (control order), then the controls inside them.
  for (Control* c : f.controls())
    if (c->type() == Control::Type::Frame) {
      auto* box = new QGroupBox(c->caption(), this);
      if (c->name() == QLatin1String("save")) box->setFlat(true), box->setStyleSheet("QGroupBox{border:0;}");
      views_[c] = box;
    }
  for (Control* c : f.controls()) {
    if (c->type() == Control::Type::Frame || c->type() == Control::Type::TabStrip) continue;
    QWidget* parentBox = nullptr;
    for (auto& [frame, w] : views_) {
      const QString key = frame->index() < 0 ? frame->name()
                                             : QStringLiteral("%1(%2)").arg(frame->name()).arg(frame->index());
      if (key == c->container()) parentBox = w;
    }
    if (QWidget* w = parentBox ? makeControl(c, parentBox) : nullptr) views_[c] = w;
  }
  for (auto& [c, w] : views_) connect(c, &Control::changed, this, &OptionsWindow::relayout);
  connect(&options, &Options::layoutChanged, this, &OptionsWindow::relayout);

  // Opens in the middle of the screen the first time.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    TwipsRect g = f.geometry();
    const QRect a = s->availableGeometry();
    g.left = twips::fromPxX(this, a.center().x()) - g.width / 2;
    g.top = twips::fromPxY(this, a.center().y()) - g.height / 2;
    f.setGeometry(g);
  }
  relayout();
}

QWidget* OptionsWindow::makeControl(Control* c, QWidget* parent) {
  switch (c->type()) {
    case Control::Type::CheckBox: {
      auto* m = static_cast<CheckModel*>(c);
      auto* b = new QCheckBox(c->caption(), parent);
      b->setToolTip(c->toolTip());
      auto sync = [b, m] {
        b->setTristate(m->value() == 2);
        b->setCheckState(m->value() == 1 ? Qt::Checked : m->value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
      };
      sync();
      connect(m, &CheckModel::valueChanged, b, sync);
      connect(b, &QCheckBox::clicked, m, [b, m] {
        b->setTristate(false);
        m->setValue(b->checkState() == Qt::Unchecked ? 0 : 1);
      });
      return b;
    }
    case Control::Type::OptionButton: {
      auto* m = static_cast<CheckModel*>(c);
      auto* b = new QRadioButton(c->caption(), parent);
      b->setToolTip(c->toolTip());
      b->setAutoExclusive(false);  // the model keeps the buttons exclusive
      b->setChecked(m->value() == 1);
      connect(m, &CheckModel::valueChanged, b, [b](int v) { b->setChecked(v == 1); });
      connect(b, &QRadioButton::clicked, m, [b, m] {
        b->setChecked(true);
        m->setValue(1);
      });
      return b;
    }
    case Control::Type::Button: {
      auto* b = new QPushButton(c->caption(), parent);
      const QString n = c->name();
      if (n == QLatin1String("command_ok")) {
        b->setDefault(true);
        connect(b, &QPushButton::clicked, this, [this] { options_.okClicked(); });
      } else if (n == QLatin1String("command_apply")) {
        connect(b, &QPushButton::clicked, this, [this] { options_.applyClicked(); });
      } else if (n == QLatin1String("command_cancel")) {
        connect(b, &QPushButton::clicked, this, [this] { options_.cancelClicked(); });
      } else if (n == QLatin1String("command_debug")) {
        connect(b, &QPushButton::clicked, this, [this] { options_.debugClicked(); });
      }
      return b;
    }
    case Control::Type::Label: {
      auto* l = new QLabel(c->caption(), parent);
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return l;
    }
    default:
      return nullptr;
  }
}

void OptionsWindow::relayout() {
  FormModel& f = options_.form();
  for (auto& [c, w] : views_) {
    w->setGeometry(twips::toPx(this, c->geometry()));
    w->setVisible(c->isVisible());
  }
  const TabStripModel* strip = f.tabStrip(QStringLiteral("TabStrip1"));
  const QRect sr = twips::toPx(this, strip->geometry());
  const int barH = tabs_->sizeHint().height();
  tabs_->setGeometry(sr.left() + 2, sr.top(), sr.width() - 4, barH);
  panel_->setGeometry(sr.left(), sr.top() + barH - 1, sr.width(), sr.height() - barH + 1);
  panel_->lower();
  tabs_->raise();
  const QSize frame = frameGeometry().size() - size();
  setFixedSize(twips::toPxX(this, f.geometry().width) - frame.width(),
               twips::toPxY(this, f.geometry().height) - frame.height());
}

}  // namespace orv::gui
