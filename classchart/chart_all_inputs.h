#pragma once
// The main road after the command line: one class tree built from merges and inputs, written
// in the chosen format.

#include "classchart/tarvik_settings.h"

void ChartAllInputs(const TarvikSettings& settings);
