#include "gui/designer_windows.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "gui/control_metrics.h"
#include "gui/form_controls_view.h"
#include "gui/window_parts.h"
#include "gui/xbutton.h"
#include "magnetics/inductor_screen.h"
#include "magnetics/transformer_screen.h"

namespace orv::gui {

namespace {
// The client area below the toolbar: the tab strip and the button row.
int clientHeight(FormModel& form) {
  int bottom = 0;
  for (const Control* c : form.controls())
    if (c->container().isEmpty()) bottom = std::max(bottom, c->geometry().top + c->geometry().height);
  return bottom + 120;
}
}  // namespace

DesignerWindow::DesignerWindow(magnetics::DesignerScreen& screen, WindowPositionStore* positions,
                                       const ToolbarIcons* icons, const QString& coreBox, int widthTwips,
                                       std::function<bool(const QString&, int)> tabFilter, QWidget* parent)
    : FormWindow(screen.form(), positions, parent), screen_(screen), coreBox_(coreBox) {
  auto* layout = windowLayout(this);
  bar_ = addMenusAndToolbar(this, layout, screen.menuBar(), screen.controlBar(), icons, &menu_);
  QWidget* area = clientArea(this, widthTwips, clientHeight(screen.form()));
  view_ = new FormControlsView(screen.form(), area, {}, std::move(tabFilter));
  layout->addWidget(area);
  for (int i = -1; i <= 1; ++i) colourCoreBox(i);
  connect(&screen, &magnetics::DesignerScreen::coreBoxColourChanged, this, &DesignerWindow::colourCoreBox);
  setCloseHandler([s = &screen] { return !s->queryUnload(true); });
}

void DesignerWindow::onButton(const QString& name, int index, std::function<void()> action) {
  if (XButton* b = view_->button(name, index)) connect(b, &XButton::clicked, this, std::move(action));
}

void DesignerWindow::colourCoreBox(int index) {
  // The transformer's single box has no index; its colour is the first.
  auto* box = qobject_cast<QComboBox*>(view_->widget(coreBox_, index));
  if (!box) return;
  const QColor colour = rgb(screen_.coreBoxColour(index < 0 ? 0 : index));
  colourComboBox(box, colour, colouredComboSheet(colour));
}

InductorWindow::InductorWindow(magnetics::InductorScreen& screen, WindowPositionStore* positions,
                               const ToolbarIcons* icons, QWidget* parent)
    : DesignerWindow(screen, positions, icons, QStringLiteral("ind_comboCore"), magnetics::designer_layout::kWindowWidth,
                         [s = &screen](const QString& strip, int tab) { return s->tabVisible(strip, tab); },
                         parent) {
  auto* s = &screen;
  onButton(QStringLiteral("CalculateInductor"), -1, [s] { s->calculateClicked(); });
  onButton(QStringLiteral("CommandLoadInputs"), -1, [s] { s->loadInputsClicked(); });
  onButton(QStringLiteral("ShowDatasheet"), -1, [s] { s->showDatasheetClicked(); });
  for (int tab = 0; tab < 2; ++tab)
    onButton(QStringLiteral("CommandEditUserData"), tab, [s] { s->editUserDataClicked(); });
  if (TabStripModel* strip = screen.form().tabStrip(QStringLiteral("output_tabstrip")))
    connect(strip, &TabStripModel::selectedChanged, this, [s] { s->tabClicked(); });
  connect(&screen, &magnetics::InductorScreen::layoutChanged, controls(), &FormControlsView::refreshAll);
}

TransformerWindow::TransformerWindow(magnetics::TransformerScreen& screen, WindowPositionStore* positions,
                                     const ToolbarIcons* icons, QWidget* parent)
    : DesignerWindow(screen, positions, icons, QStringLiteral("tfr_ComboCore"), magnetics::designer_layout::kWindowWidth, {}, parent) {
  auto* s = &screen;
  onButton(QStringLiteral("CalculateTransformer"), -1, [s] { s->calculateClicked(); });
  onButton(QStringLiteral("CommandLoadInputs"), -1, [s] { s->loadInputsClicked(); });
  onButton(QStringLiteral("ShowDatasheet"), -1, [s] { s->showDatasheetClicked(); });
  onButton(QStringLiteral("CommandEditUserData"), -1, [s] { s->editUserDataClicked(); });
}

}  // namespace orv::gui
