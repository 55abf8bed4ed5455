#pragma once
// The "Required Fields" window: one line per empty input; a click on a line
// brings the field's screen forward and flashes the field. Not modal.
#include <QWidget>

class QListWidget;

namespace orv {
class MissingFields;
}

namespace orv::gui {

class MissingFieldsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MissingFieldsWindow(MissingFields* model, QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }

 private:
  void reload();

  MissingFields* model_;
  QListWidget* list_;
};

}  // namespace orv::gui
