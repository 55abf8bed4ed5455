#pragma once
// Declarative window definitions: one table row per control, in control
// order. The same table builds the headless FormModel and tells a view
// where each control sits (container, tab, geometry), so the model and the
// window cannot drift apart.
#include <QString>
#include <span>

#include "core/forms/form_model.h"

namespace orv {

struct ControlDef {
  Control::Type type = Control::Type::Label;
  const char* name = "";
  int index = -1;              // element of a control array, -1 for a single control
  const char* container = "";  // "" for the window itself
  int tab = -1;                // for direct children of a tab strip: the tab they show on
  const char* caption = "";    // frame caption, label text; the label of a value field
  const char* units = "";      // value fields: ValueBaseUnits
  int style = ValueField::Input;
  int valueType = ValueField::Numeric;
  const char* places = "2";    // value fields: ValueRoundDecPlaces
  bool fixBox = false;
  const char* toolTip = "";
  const char* tag = "";        // frames: "P" when the frame is printed
  TwipsRect geometry{};        // twips, relative to the container's top-left corner
  const char* tabs = "";       // tab strips: captions separated by '|'
  bool visible = true;
};

// Adds every control of the table to the form, in table order.
void buildForm(FormModel& form, std::span<const ControlDef> defs);

// The row of a control (exact name and index); nullptr when there is none.
const ControlDef* findControlDef(std::span<const ControlDef> defs, const QString& name, int index = -1);

}  // namespace orv
