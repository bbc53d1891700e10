// The resource strings of the syntax tree, registered in the shared table before main.

#include "frontend/tree/tree_messages.h"

namespace pastree {

// Defines the texts that tell a user what kind of element a syntax-tree node is, each as one
// global object built from a lookup key and an English default. The KindDescription methods in
// types.cpp fetch the ones for type elements through Text(). Each key is "pastree." followed by
// the variable's own name in lower case, so a renamed variable needs its key changed to keep the
// pattern. C++ sets no order between the dynamic initialisers of different source files, so a
// static initialiser elsewhere must not count on these texts being registered yet.
rtl::ResourceString SPasTreeElement("pastree.spastreeelement", "generic element");
rtl::ResourceString SPasTreeSection("pastree.spastreesection", "unit section");
rtl::ResourceString SPasTreeModule("pastree.spastreemodule", "module");
rtl::ResourceString SPasTreePackage("pastree.spastreepackage", "package");
rtl::ResourceString SPasTreeResString("pastree.spastreeresstring", "resource string");
// Serves TPasType itself and is also the fallback of TPasClassType when its StructKind is none of
// object, class or interface.
rtl::ResourceString SPasTreeType("pastree.spastreetype", "generic type");
rtl::ResourceString SPasTreePointerType("pastree.spastreepointertype", "pointer type");
rtl::ResourceString SPasTreeAliasType("pastree.spastreealiastype", "alias type");
// The escaped quotes belong to the text, which sets the Pascal word type apart from the
// description around it.
rtl::ResourceString SPasTreeTypeAliasType("pastree.spastreetypealiastype", "\"type\" alias type");
rtl::ResourceString SPasTreeClassOfType("pastree.spastreeclassoftype", "\"class of\" type");
rtl::ResourceString SPasTreeRangeType("pastree.spastreerangetype", "range type");
rtl::ResourceString SPasTreeArrayType("pastree.spastreearraytype", "array type");
rtl::ResourceString SPasTreeFileType("pastree.spastreefiletype", "file type");
rtl::ResourceString SPasTreeEnumValue("pastree.spastreeenumvalue", "enumeration value");
rtl::ResourceString SPasTreeEnumType("pastree.spastreeenumtype", "enumeration type");
rtl::ResourceString SPasTreeSetType("pastree.spastreesettype", "set type");
rtl::ResourceString SPasTreeRecordType("pastree.spastreerecordtype", "record type");
// This text and the next two belong to a single element class, TPasClassType, which picks one of
// them by its StructKind at the time of the call.
rtl::ResourceString SPasTreeObjectType("pastree.spastreeobjecttype", "object");
rtl::ResourceString SPasTreeClassType("pastree.spastreeclasstype", "class");
rtl::ResourceString SPasTreeInterfaceType("pastree.spastreeinterfacetype", "interface");
rtl::ResourceString SPasTreeArgument("pastree.spastreeargument", "argument");
// TPasFunctionType derives from the procedure type but overrides its description, so a function
// signature never reports this text.
rtl::ResourceString SPasTreeProcedureType("pastree.spastreeproceduretype", "procedure type");
rtl::ResourceString SPasTreeResultElement("pastree.spastreeresultelement", "function result");
rtl::ResourceString SPasTreeFunctionType("pastree.spastreefunctiontype", "function type");
rtl::ResourceString SPasTreeUnresolvedTypeRef("pastree.spastreeunresolvedtyperef",
                                              "unresolved type reference");
rtl::ResourceString SPasTreeVariable("pastree.spastreevariable", "variable");
rtl::ResourceString SPasTreeConst("pastree.spastreeconst", "constant");
rtl::ResourceString SPasTreeProperty("pastree.spastreeproperty", "property");
rtl::ResourceString SPasTreeOverloadedProcedure("pastree.spastreeoverloadedprocedure",
                                                "overloaded procedure");
rtl::ResourceString SPasTreeProcedure("pastree.spastreeprocedure", "procedure");
rtl::ResourceString SPasTreeFunction("pastree.spastreefunction", "function");
rtl::ResourceString SPasTreeClassProcedure("pastree.spastreeclassprocedure", "class procedure");
rtl::ResourceString SPasTreeClassFunction("pastree.spastreeclassfunction", "class function");
rtl::ResourceString SPasTreeConstructor("pastree.spastreeconstructor", "constructor");
rtl::ResourceString SPasTreeDestructor("pastree.spastreedestructor", "destructor");
// Declarations have separate texts for procedure and function; for implementations one text covers
// both, while constructors and destructors keep their own.
rtl::ResourceString SPasTreeProcedureImpl("pastree.spastreeprocedureimpl",
                                          "procedure/function implementation");
rtl::ResourceString SPasTreeConstructorImpl("pastree.spastreeconstructorimpl",
                                            "constructor implementation");
rtl::ResourceString SPasTreeDestructorImpl("pastree.spastreedestructorimpl",
                                           "destructor implementation");
rtl::ResourceString SPasTreeConstructorType("pastree.spastreeconstructortype", "constructor type");
rtl::ResourceString SPasTreeDestructorType("pastree.spastreedestructortype", "destructor type");

}  // namespace pastree
