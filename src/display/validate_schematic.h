#pragma once
// The cross-check's result window "ValidateSchematic": list 0 holds the
// bill-of-materials designators the circuit diagram lacks, list 1 the
// drawing's designator-like texts the bill lacks. The user removes entries,
// double-clicks one to find it in the grid or in the drawing, and exports
// both lists as a text report, which is then opened as a local text file.
//
// check() is the bill-of-materials window's check of its designators
// against the drawing the schematic viewer shows: its messages belong to
// that window, its working lists go back to it (highlighting reads them
// there), and this window only shows the results.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "components/schematic_check.h"
#include "core/forms/form_model.h"
#include "core/forms/window_names.h"
#include "frame/window_ops.h"

namespace orv {
class FileDialogs;
class LocalFileOpener;
class Messenger;
namespace components {
class BomScreen;
}
}  // namespace orv

namespace orv::display {

class ImageDisplay;

// What the report needs from the rest of the program.
struct ValidateSchematicHooks {
  // The current IC's name and the current configuration's code.
  std::function<QString()> targetName;
  std::function<QString()> configurationCode;
  // A field of the advanced screen ("allow_input", "allow_config",
  // "line_input_schematic") as text.
  std::function<QString(const char* field)> advancedField;
  std::function<QDateTime()> now;
  FileDialogs* dialogs = nullptr;
  LocalFileOpener* opener = nullptr;
};

class ValidateSchematic : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kFormName = window::ValidateSchematic;
  static constexpr const char* kDesignCaption = "Schematic / BOM Comparison";
  static const char* const kListTips[2];
  static const char* const kListLabels[2];
  // Above and below each list.
  static const char* const kNotFoundLabels[2];
  static const char* const kDoubleClickLabels[2];
  static const char* const kRemoveCaptions[2];
  static constexpr const char* kRemoveTip = "Remove the highlighted item from the checklist";
  static constexpr const char* kExportCaption = "Export lists to file";
  static constexpr const char* kExportTip = "Export lists to a text file";

  ValidateSchematic(FormContext* context, Messenger* messenger, components::BomScreen* bom,
                    ImageDisplay* schematic, QObject* parent = nullptr);
  ~ValidateSchematic() override;

  FormModel& form() { return *form_; }
  const FormModel& form() const { return *form_; }
  WindowOps& windowOps() { return ops_; }
  ValidateSchematicHooks& hooks() { return hooks_; }

  // The bill of materials against the schematic on show; on success the
  // lists are refilled and the window shown. A check that stops says why
  // and leaves the window as it was.
  void check();

  // The drawing's right and bottom edge in 0.01 mm, as the last check read
  // them (navigation uses the drawing's own size instead).
  float validateWmfSizeX() const { return sizeX_; }
  float validateWmfSizeY() const { return sizeY_; }

  void reset();
  void addItem(int index, const QString& component, int32_t refNumber);
  // Caption "BOM vs Schematic : " + f; shown, not modal.
  void display(const QString& f);

  const std::vector<components::CheckItem>& list(int index) const { return lists_[index != 0 ? 1 : 0]; }
  // The selected entry of a list, -1 for none.
  int selected(int index) const { return selected_[index != 0 ? 1 : 0]; }
  void select(int index, int row);

  // ---- handlers
  void listDoubleClicked(int index);
  void removeClicked(int index);
  void exportClicked();

  // The report of both lists as they stand, lines ended by CR LF.
  QString report(const QString& suffix, const QDateTime& when) const;

 signals:
  // The lists' entries or selections changed; the view reloads.
  void listsChanged();

 private:
  void say(const QString& owner, const QString& text, int icon = 0) const;
  QString reportSuffix() const;

  std::unique_ptr<FormModel> form_;
  Messenger* messenger_;
  components::BomScreen* bom_;
  ImageDisplay* schematic_;
  WindowOps ops_;
  ValidateSchematicHooks hooks_;
  std::vector<components::CheckItem> lists_[2];
  int selected_[2] = {-1, -1};
  float sizeX_ = 0, sizeY_ = 0;
};

}  // namespace orv::display
