#pragma once
// Fixture of the layer check: a catalogue header that reaches up into the
// screens. The check must refuse it.
#include "screens/simple_screen.h"
