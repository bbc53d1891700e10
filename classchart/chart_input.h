#pragma once
// One input of the main road: its command line parsed through a class-tree engine bound to the
// tree document, and the classes it gathered inserted into the tree.

#include <string>

#include "classchart/class_tree_name_index.h"
#include "classchart/tarvik_settings.h"
#include "rtl/xml_document.h"

// Returns the number of class elements the input added to the tree. treeIndex indexes the
// tree's root element for every input of the run.
int ChartInput(rtl::xml::Document& tree, ClassTreeNameIndex& treeIndex,
               const TarvikSettings& settings, const std::string& commandLine);
