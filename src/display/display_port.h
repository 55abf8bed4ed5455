#pragma once
// What the screens call of the picture viewers and the printing service;
// empty until they exist.
#include <functional>

namespace orv {

class FormModel;

struct DisplayPort {
  std::function<void(FormModel& host)> printForm;
};

}  // namespace orv
