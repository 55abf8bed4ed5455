#include "display/display_port.h"
