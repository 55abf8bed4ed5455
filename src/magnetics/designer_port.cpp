#include "magnetics/designer_port.h"
