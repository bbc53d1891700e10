/*
 * Defines a namespace-scope string that is empty when the program starts.
 */
#include "classchart/quillet_globals.h"

std::string CatalogueDirectory;
