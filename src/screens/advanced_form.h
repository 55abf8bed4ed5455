#pragma once
// The "Advanced" window's model: every design input on the "Ballast" and
// "Lamp" tabs, the operating points, tank components and PFC results on the
// "Outputs" tab, and the hidden feature switches on the "Debug" tab. Its
// value fields are the design-data store the whole program reads and writes
// by field name.
//
// advancedFormDefinition() is the one source of the window: the model is
// built from it, and the view takes containers, tabs and twips geometry from
// it. Geometry is relative to the container; the window's own controls are
// placed in its central area (below the menu and the toolbar).
#include <QString>
#include <memory>
#include <span>

#include "core/forms/window_names.h"
#include "frame/form_definition.h"

namespace orv {

inline constexpr char kAdvancedCaption[] = "Calculate Operating Points & Tank Components";
// Size of the central area holding the tab strips and the step buttons.
inline constexpr TwipsRect kAdvancedClientArea{0, 0, 15000, 7980};

std::span<const ControlDef> advancedFormDefinition();

// A new "Advanced" model with every control of the definition; the caller
// registers it with the FormRegistry.
std::unique_ptr<FormModel> createAdvancedForm(FormContext* context, QObject* parent = nullptr);

}  // namespace orv
