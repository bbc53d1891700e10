/*
 * Lets element sources name the kind texts without knowing their keys or default wording, which
 * stay in tree_messages.cpp. A new text needs a declaration here and a matching definition there;
 * a declaration alone compiles, but fails at link time once something uses it.
 */
#pragma once
// The resource strings of the syntax tree ("pastree.*"): the kind texts of the elements.

#include "rtl/resource_string.h"

namespace pastree {

// With extern, every source that includes this header refers to the same object. Without it each
// of them would define its own, and the duplicate names would clash when linking.
extern rtl::ResourceString SPasTreeElement;
extern rtl::ResourceString SPasTreeSection;
extern rtl::ResourceString SPasTreeModule;
extern rtl::ResourceString SPasTreePackage;
extern rtl::ResourceString SPasTreeResString;
extern rtl::ResourceString SPasTreeType;
extern rtl::ResourceString SPasTreePointerType;
// Text of the plain alias only: both descendants of TPasAliasType, the distinct type and the class
// reference, override it with the two texts declared next.
extern rtl::ResourceString SPasTreeAliasType;
extern rtl::ResourceString SPasTreeTypeAliasType;
extern rtl::ResourceString SPasTreeClassOfType;
extern rtl::ResourceString SPasTreeRangeType;
extern rtl::ResourceString SPasTreeArrayType;
extern rtl::ResourceString SPasTreeFileType;
extern rtl::ResourceString SPasTreeEnumValue;
extern rtl::ResourceString SPasTreeEnumType;
extern rtl::ResourceString SPasTreeSetType;
extern rtl::ResourceString SPasTreeRecordType;
extern rtl::ResourceString SPasTreeObjectType;
extern rtl::ResourceString SPasTreeClassType;
extern rtl::ResourceString SPasTreeInterfaceType;
extern rtl::ResourceString SPasTreeArgument;
extern rtl::ResourceString SPasTreeProcedureType;
extern rtl::ResourceString SPasTreeResultElement;
extern rtl::ResourceString SPasTreeFunctionType;
extern rtl::ResourceString SPasTreeUnresolvedTypeRef;
extern rtl::ResourceString SPasTreeVariable;
extern rtl::ResourceString SPasTreeConst;
extern rtl::ResourceString SPasTreeProperty;
extern rtl::ResourceString SPasTreeOverloadedProcedure;
extern rtl::ResourceString SPasTreeProcedure;
extern rtl::ResourceString SPasTreeFunction;
extern rtl::ResourceString SPasTreeClassProcedure;
extern rtl::ResourceString SPasTreeClassFunction;
extern rtl::ResourceString SPasTreeConstructor;
extern rtl::ResourceString SPasTreeDestructor;
extern rtl::ResourceString SPasTreeProcedureImpl;
extern rtl::ResourceString SPasTreeConstructorImpl;
extern rtl::ResourceString SPasTreeDestructorImpl;
// In the table for catalogues; no element class names its kind with them.
extern rtl::ResourceString SPasTreeConstructorType;
extern rtl::ResourceString SPasTreeDestructorType;

}  // namespace pastree
