#pragma once
// Merging a class tree saved earlier as XML into the current tree: class elements that the
// tree lacks are copied level by level, names compared exactly, and only among the direct
// children of the matching element.

#include <cstdint>

#include "rtl/xml_document.h"

// Merges the saved document into the tree document and returns the number of elements added.
// When the root elements' names differ, writes tarvik.sskipmerge (saved root name, tree root
// name) as a line to standard error and returns 0, the tree unchanged.
int32_t MergeSavedTree(rtl::xml::Document& treeDocument, const rtl::xml::Document& savedDocument);

// What a merge looked at, for the tests that bound its cost: the element children of tree
// elements that it took into its index of names.
struct MergeWork {
  int64_t TreeChildrenIndexed = 0;
};

// Merges the element children of source, level by level down, into destination, an element of the
// tree document; returns the number of elements added below destination. work, when given,
// is added to.
int32_t MergeElementLevel(rtl::xml::Document& treeDocument, rtl::xml::Node destination,
                          rtl::xml::Node source, MergeWork* work = nullptr);
