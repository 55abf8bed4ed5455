#pragma once
// The cross-check's result window: two lists side by side (the bill's
// designators the drawing lacks, the drawing's texts the bill lacks), each
// with its labels and remove button, and the export button below. Selections,
// double-clicks and button clicks go to the model; the lists follow it.
#include "gui/form_window.h"

class QListWidget;

namespace orv::display {
class ValidateSchematic;
}  // namespace orv::display

namespace orv::gui {

class XButton;

class ValidateSchematicWindow : public FormWindow {
  Q_OBJECT
 public:
  ValidateSchematicWindow(display::ValidateSchematic& model, WindowPositionStore* positions,
                          QWidget* parent = nullptr);
  QListWidget* list(int index) const { return lists_[index != 0 ? 1 : 0]; }
  XButton* removeButton(int index) const { return remove_[index != 0 ? 1 : 0]; }
  XButton* exportButton() const { return export_; }

 private:
  void reload();

  display::ValidateSchematic& model_;
  QListWidget* lists_[2] = {nullptr, nullptr};
  XButton* remove_[2] = {nullptr, nullptr};
  XButton* export_ = nullptr;
};

}  // namespace orv::gui
