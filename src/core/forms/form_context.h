#pragma once
// What the controls of every window share: the missing-inputs list, the
// messenger, the click sound and the user's locale for typed numbers.
#include <QLocale>
#include <functional>

namespace orv {

class MissingFields;
class Messenger;

struct FormContext {
  MissingFields* missing = nullptr;
  Messenger* messenger = nullptr;
  std::function<void()> clickSound;
  QLocale locale;  // the user's locale (decimal separator of typed numbers)
};

}  // namespace orv
