#include "components/calculator_port.h"
