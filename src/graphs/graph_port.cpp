#include "graphs/graph_port.h"
