#pragma once
// A form with its missing-inputs list, scripted messages and counted clicks,
// and a way to add a value field to it, for the value field's tests.
#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "scripted_messenger.h"

namespace orv::test {

struct ValueFieldForm {
  ScriptedMessenger messenger;
  MissingFields missing{&messenger};
  FormContext ctx;
  FormModel form{"Advanced", &ctx};
  int clicks = 0;
  ValueFieldForm() {
    ctx.missing = &missing;
    ctx.messenger = &messenger;
    ctx.clickSound = [this] { ++clicks; };
    ctx.locale = QLocale::c();
  }
  ValueField* add(const QString& name, const QString& places = "2", int type = ValueField::Numeric,
                  int style = ValueField::Input, const QString& label = "Preheat Time ") {
    ValueField::Definition d;
    d.name = name;
    d.label = label;
    d.units = "Hz";
    d.roundPlaces = places;
    d.valueType = type;
    d.style = style;
    return form.addField(d);
  }
};

}  // namespace orv::test
