#include "screens/advanced_fields.h"

#include "core/literal_text.h"
#include "core/vbnum.h"

namespace orv {

ValueField& advancedField(FormModel& advanced, const char* name) {
  ValueField* f = advanced.field(literalText(name));
  if (!f) throw VbError(424, QStringLiteral("Object required: field '%1'").arg(QString::fromLatin1(name)));
  return *f;
}

}  // namespace orv
