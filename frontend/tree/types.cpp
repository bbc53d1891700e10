// Type elements: class references, kind texts, and the release orders that the fields' own
// order would not give.

#include "frontend/tree/types.h"

#include "frontend/tree/tree_messages.h"

// Supplies the run-time class records of the type elements and the behaviour that the header
// leaves out of line. Each record links to the record of its base class and to a function that
// makes an element of the class, so a class reference is enough to create one. KindDescription
// maps an element to its resource text, and the remaining methods list enumeration values, add
// arguments and fix release orders. constinit forces the records to be initialised at compile
// time, so the links between them depend on no initialisation order.
constinit const TPasClassInfo TPasType::ClassInfo{"TPasType", &TPasElement::ClassInfo,
                                                  &NewPasElement<TPasType>};
constinit const TPasClassInfo TPasPointerType::ClassInfo{
    "TPasPointerType", &TPasType::ClassInfo, &NewPasElement<TPasPointerType>};
constinit const TPasClassInfo TPasAliasType::ClassInfo{"TPasAliasType", &TPasType::ClassInfo,
                                                       &NewPasElement<TPasAliasType>};
// The link names the direct base from the class declaration, here TPasAliasType, which in turn
// links to TPasType. When a base class changes in the header, the link has to change with it, or
// the run-time chain and the C++ hierarchy disagree.
constinit const TPasClassInfo TPasTypeAliasType::ClassInfo{
    "TPasTypeAliasType", &TPasAliasType::ClassInfo, &NewPasElement<TPasTypeAliasType>};
constinit const TPasClassInfo TPasClassOfType::ClassInfo{
    "TPasClassOfType", &TPasAliasType::ClassInfo, &NewPasElement<TPasClassOfType>};
constinit const TPasClassInfo TPasRangeType::ClassInfo{"TPasRangeType", &TPasType::ClassInfo,
                                                       &NewPasElement<TPasRangeType>};
constinit const TPasClassInfo TPasArrayType::ClassInfo{"TPasArrayType", &TPasType::ClassInfo,
                                                       &NewPasElement<TPasArrayType>};
constinit const TPasClassInfo TPasFileType::ClassInfo{"TPasFileType", &TPasType::ClassInfo,
                                                      &NewPasElement<TPasFileType>};
// Enumeration values, variants, arguments and results link straight to TPasElement: they are parts
// of types, not types, and must not pass for a TPasType.
constinit const TPasClassInfo TPasEnumValue::ClassInfo{"TPasEnumValue", &TPasElement::ClassInfo,
                                                       &NewPasElement<TPasEnumValue>};
constinit const TPasClassInfo TPasEnumType::ClassInfo{"TPasEnumType", &TPasType::ClassInfo,
                                                      &NewPasElement<TPasEnumType>};
constinit const TPasClassInfo TPasSetType::ClassInfo{"TPasSetType", &TPasType::ClassInfo,
                                                     &NewPasElement<TPasSetType>};
constinit const TPasClassInfo TPasRecordType::ClassInfo{"TPasRecordType", &TPasType::ClassInfo,
                                                        &NewPasElement<TPasRecordType>};
constinit const TPasClassInfo TPasVariant::ClassInfo{"TPasVariant", &TPasElement::ClassInfo,
                                                     &NewPasElement<TPasVariant>};
constinit const TPasClassInfo TPasClassType::ClassInfo{"TPasClassType", &TPasType::ClassInfo,
                                                       &NewPasElement<TPasClassType>};
constinit const TPasClassInfo TPasArgument::ClassInfo{"TPasArgument", &TPasElement::ClassInfo,
                                                      &NewPasElement<TPasArgument>};
constinit const TPasClassInfo TPasProcedureType::ClassInfo{
    "TPasProcedureType", &TPasType::ClassInfo, &NewPasElement<TPasProcedureType>};
constinit const TPasClassInfo TPasResultElement::ClassInfo{
    "TPasResultElement", &TPasElement::ClassInfo, &NewPasElement<TPasResultElement>};
constinit const TPasClassInfo TPasFunctionType::ClassInfo{
    "TPasFunctionType", &TPasProcedureType::ClassInfo, &NewPasElement<TPasFunctionType>};
constinit const TPasClassInfo TPasUnresolvedTypeRef::ClassInfo{
    "TPasUnresolvedTypeRef", &TPasType::ClassInfo, &NewPasElement<TPasUnresolvedTypeRef>};
constinit const TPasClassInfo TPasTypeRef::ClassInfo{
    "TPasTypeRef", &TPasUnresolvedTypeRef::ClassInfo, &NewPasElement<TPasTypeRef>};

std::string TPasType::KindDescription() const { return pastree::SPasTreeType.Text(); }
std::string TPasPointerType::KindDescription() const {
  return pastree::SPasTreePointerType.Text();
}
std::string TPasAliasType::KindDescription() const { return pastree::SPasTreeAliasType.Text(); }
std::string TPasTypeAliasType::KindDescription() const {
  return pastree::SPasTreeTypeAliasType.Text();
}
std::string TPasClassOfType::KindDescription() const {
  return pastree::SPasTreeClassOfType.Text();
}
std::string TPasRangeType::KindDescription() const { return pastree::SPasTreeRangeType.Text(); }
std::string TPasArrayType::KindDescription() const { return pastree::SPasTreeArrayType.Text(); }
std::string TPasFileType::KindDescription() const { return pastree::SPasTreeFileType.Text(); }
std::string TPasEnumValue::KindDescription() const { return pastree::SPasTreeEnumValue.Text(); }
std::string TPasEnumType::KindDescription() const { return pastree::SPasTreeEnumType.Text(); }
std::string TPasSetType::KindDescription() const { return pastree::SPasTreeSetType.Text(); }
std::string TPasRecordType::KindDescription() const {
  return pastree::SPasTreeRecordType.Text();
}
std::string TPasArgument::KindDescription() const { return pastree::SPasTreeArgument.Text(); }
std::string TPasProcedureType::KindDescription() const {
  return pastree::SPasTreeProcedureType.Text();
}
std::string TPasResultElement::KindDescription() const {
  return pastree::SPasTreeResultElement.Text();
}
std::string TPasFunctionType::KindDescription() const {
  return pastree::SPasTreeFunctionType.Text();
}
// TPasTypeRef has no override of its own and so reports this text as well.
std::string TPasUnresolvedTypeRef::KindDescription() const {
  return pastree::SPasTreeUnresolvedTypeRef.Text();
}

// One element class stands for three kinds of Pascal type, so the answer follows the field
// StructKind and changes if that is set later.
std::string TPasClassType::KindDescription() const {
  switch (StructKind) {
    case okObject:
      return pastree::SPasTreeObjectType.Text();
    case okClass:
      return pastree::SPasTreeClassType.Text();
    case okInterface:
      return pastree::SPasTreeInterfaceType.Text();
  }
  // Reached by a StructKind outside the three cases, which gets the generic text of the base class
  // instead of an empty string.
  return TPasType::KindDescription();
}

// Values red, green and blue append "red,", "green," and "blue"; a single value gets no comma and
// an empty list appends nothing. Items already in names are kept.
void TPasEnumType::AppendValueNames(std::vector<std::string>& names) const {
  for (size_t i = 0; i < ValueList.size(); ++i) {
    // A copy, so the comma added below does not end up in the value's own Name.
    std::string item = ValueList[i]->Name;
    if (i + 1 < ValueList.size()) item += ',';
    names.push_back(std::move(item));
  }
}

// C++ destroys fields in reverse order of declaration, which would release the variants first and
// the members last. Emptying them here turns that round, and the destruction that follows the body
// finds nothing left to release in them.
TPasRecordType::~TPasRecordType() {
  MemberList.Clear();
  SelectorType.Reset();
  // Does nothing when no variant part was read and the optional is absent.
  VariantList.reset();
}

// Left to the fields, the implemented interfaces would go first and the ancestor last. Only
// members and ancestor are released here; the interfaces follow when the fields are destroyed
// after the body.
TPasClassType::~TPasClassType() {
  MemberList.Clear();
  Ancestor.Reset();
}

// Arguments keep the order of the calls, and equal names are not checked for. The new argument
// starts with argDefault and no default text, which the caller can set through the returned
// pointer; the reference itself stays with ArgumentList.
TPasArgument* TPasProcedureType::NewArgument(const std::string& argumentName,
                                             const std::string& typeName) {
  ArgumentList.Add(NewElement<TPasArgument>(argumentName, this));
  TPasArgument* argument = ArgumentList.back();
  // The nil parent matches what TPasUnresolvedTypeRef stores in any case, so the type is reached
  // through DeclaredType alone.
  argument->DeclaredType = NewElement<TPasUnresolvedTypeRef>(typeName, nullptr);
  return argument;
}
