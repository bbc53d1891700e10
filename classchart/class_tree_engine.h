#pragma once
// TClassTreeEngine: the tree container that tarvik hands to the parser for one input. It
// records every class type the parser creates and, after the parse, inserts those of the
// wanted object kind into the shared XML class tree, each under the element of its ancestor.
//
// Use, once per input: construct on the tree document, parse through it, call
// InsertGatheredClasses, destroy. The tree document outlives the engine; the engine owns the
// package that the parsed modules join, its root class and one reference to every class it
// gathered, and gives them all back when it is destroyed.

#include <cstdint>
#include <string>
#include <vector>

#include "classchart/gathered_class_list.h"
#include "classchart/quillet_engine.h"
#include "frontend/tree/tree.h"
#include "rtl/xml_document.h"

class ClassTreeNameIndex;

class TClassTreeEngine : public TQuilletEngine {
 public:
  // Binds the engine to treeDocument and its current root element, makes the package
  // "#dummy" and the root class ("TObject", or "IInterface" for okInterface). Raises
  // Exception for a kind outside TPasObjKind's three values. treeIndex, when given, is an
  // index of that root element that outlives the engine and that the engines of one run
  // share, so that the tree's names are indexed once per run rather than once per input.
  TClassTreeEngine(rtl::xml::Document& treeDocument, TPasObjKind kind,
                   ClassTreeNameIndex* treeIndex = nullptr);
  ~TClassTreeEngine() override;

  // A new element of exactly elementClass with its visibility (no source position); a
  // module becomes LastModule, and a class type is gathered with a reference of the
  // engine's own, so that a class the parser replaces stays readable.
  ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                      TPasElement* parent, TPasMemberVisibility visibility,
                                      const std::string& sourceFileName,
                                      int32_t sourceLine) override;

  // Sorts the gathered classes by name ignoring ASCII case and attaches each complete one
  // of the wanted kind; returns the number of XML elements created.
  int32_t InsertGatheredClasses();
  // The element of type in the tree, placed first under its ancestor's element (a class
  // without ancestor under the root class, anything else that is not a class under the root
  // element) and created when that parent holds none of its name; counter rises by one for
  // every element created. A null node when the document had no root element.
  rtl::xml::Node AttachClassElement(TPasType* type, int32_t& counter);
  // The first element below node named as type: a direct child before any deeper element,
  // then the subtrees in order, the same rule applied inside each. Null when there is none.
  rtl::xml::Node SearchTreeElement(rtl::xml::Node node, const TPasType* type);
  // True when node is an element whose name equals the type's name ignoring ASCII case.
  static bool ElementNameIs(rtl::xml::Node node, const TPasType* type);

  rtl::xml::Document* TreeDocument;  // lent
  rtl::xml::Node TreeRoot;           // the document's root element when the engine was made
  // The name given at creation and the class, each held with a reference of its own.
  GatheredClassList GatheredClasses;
  TPasObjKind WantedKind;
  ElementRef<TPasClassType> RootAncestor;  // its parent is the engine's package

 private:
  struct Placement;

  // The ancestor a type is placed under: its own, the root class for a class without one
  // (stored as its ancestor, as the class tree records it), nil at the top of a chain.
  TPasType* PlacementAncestor(TPasType* type);
  // AttachClassElement within an InsertGatheredClasses pass, from the places found so far.
  rtl::xml::Node AttachInPass(TPasType* type, int32_t& counter);
  // A new element for type, appended below parent; counter rises by one.
  rtl::xml::Node CreateUnder(rtl::xml::Node parent, TPasType* type, int32_t& counter);

  // The package OwnerPackage was set to. Not in PackageList; given back, with the modules
  // that joined it, before the root class.
  ElementRef<TPasPackage> ownPackage_;
  ClassTreeNameIndex* treeIndex_;   // lent; nil when each pass indexes the tree itself
  Placement* placement_ = nullptr;  // lives while InsertGatheredClasses runs
};
