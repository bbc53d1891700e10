// Variables, constants, properties, routines, overload groups and routine implementations:
// class references, kind texts, and the release orders that the fields' own order would not
// give.

#include "frontend/tree/members.h"

#include "frontend/tree/declarations.h"
#include "frontend/tree/expressions.h"
#include "frontend/tree/statements.h"
#include "frontend/tree/types.h"
#include "frontend/tree/tree_messages.h"

// Gives variables, constants, properties and routines their run-time identity and their
// construction and release. Each ClassInfo links to the one of the base class and to a creating
// function, and ClassType hands it out, so the links must follow the C++ inheritance. The
// KindDescription overrides fetch their wording from the tree messages. The header only
// forward-declares the types its reference fields point to; constructors and destructors are
// defined here, where the full definitions are included.
constinit const TPasClassInfo TPasResString::ClassInfo{"TPasResString", &TPasElement::ClassInfo,
                                                       &NewPasElement<TPasResString>};
constinit const TPasClassInfo TPasVariable::ClassInfo{"TPasVariable", &TPasElement::ClassInfo,
                                                      &NewPasElement<TPasVariable>};
constinit const TPasClassInfo TPasConst::ClassInfo{"TPasConst", &TPasVariable::ClassInfo,
                                                   &NewPasElement<TPasConst>};
constinit const TPasClassInfo TPasProperty::ClassInfo{"TPasProperty", &TPasVariable::ClassInfo,
                                                      &NewPasElement<TPasProperty>};
// Routines and overload groups share this parent, but a group does not descend from TPasProcedure,
// so code that looks for TPasProcedure does not match a group.
constinit const TPasClassInfo TPasProcedureBase::ClassInfo{
    "TPasProcedureBase", &TPasElement::ClassInfo, &NewPasElement<TPasProcedureBase>};
constinit const TPasClassInfo TPasOverloadedProc::ClassInfo{
    "TPasOverloadedProc", &TPasProcedureBase::ClassInfo, &NewPasElement<TPasOverloadedProc>};
constinit const TPasClassInfo TPasProcedure::ClassInfo{
    "TPasProcedure", &TPasProcedureBase::ClassInfo, &NewPasElement<TPasProcedure>};
constinit const TPasClassInfo TPasFunction::ClassInfo{"TPasFunction", &TPasProcedure::ClassInfo,
                                                      &NewPasElement<TPasFunction>};
constinit const TPasClassInfo TPasOperator::ClassInfo{"TPasOperator", &TPasProcedure::ClassInfo,
                                                      &NewPasElement<TPasOperator>};
constinit const TPasClassInfo TPasConstructor::ClassInfo{
    "TPasConstructor", &TPasProcedure::ClassInfo, &NewPasElement<TPasConstructor>};
constinit const TPasClassInfo TPasDestructor::ClassInfo{
    "TPasDestructor", &TPasProcedure::ClassInfo, &NewPasElement<TPasDestructor>};
constinit const TPasClassInfo TPasClassProcedure::ClassInfo{
    "TPasClassProcedure", &TPasProcedure::ClassInfo, &NewPasElement<TPasClassProcedure>};
// Descends from TPasProcedure, not TPasFunction, just as the C++ class does; a check for
// TPasFunction therefore misses class functions.
constinit const TPasClassInfo TPasClassFunction::ClassInfo{
    "TPasClassFunction", &TPasProcedure::ClassInfo, &NewPasElement<TPasClassFunction>};
constinit const TPasClassInfo TPasProcedureImpl::ClassInfo{
    "TPasProcedureImpl", &TPasElement::ClassInfo, &NewPasElement<TPasProcedureImpl>};
constinit const TPasClassInfo TPasConstructorImpl::ClassInfo{
    "TPasConstructorImpl", &TPasProcedureImpl::ClassInfo, &NewPasElement<TPasConstructorImpl>};
constinit const TPasClassInfo TPasDestructorImpl::ClassInfo{
    "TPasDestructorImpl", &TPasProcedureImpl::ClassInfo, &NewPasElement<TPasDestructorImpl>};

// The message is asked for its text on each call, and no element keeps a copy.
std::string TPasResString::KindDescription() const { return pastree::SPasTreeResString.Text(); }
std::string TPasVariable::KindDescription() const { return pastree::SPasTreeVariable.Text(); }
std::string TPasConst::KindDescription() const { return pastree::SPasTreeConst.Text(); }
std::string TPasProperty::KindDescription() const { return pastree::SPasTreeProperty.Text(); }
std::string TPasOverloadedProc::KindDescription() const {
  return pastree::SPasTreeOverloadedProcedure.Text();
}
std::string TPasProcedure::KindDescription() const { return pastree::SPasTreeProcedure.Text(); }
std::string TPasFunction::KindDescription() const { return pastree::SPasTreeFunction.Text(); }
// An operator is described as a function.
std::string TPasOperator::KindDescription() const { return pastree::SPasTreeFunction.Text(); }
std::string TPasConstructor::KindDescription() const {
  return pastree::SPasTreeConstructor.Text();
}
std::string TPasDestructor::KindDescription() const { return pastree::SPasTreeDestructor.Text(); }
std::string TPasClassProcedure::KindDescription() const {
  return pastree::SPasTreeClassProcedure.Text();
}
std::string TPasClassFunction::KindDescription() const {
  return pastree::SPasTreeClassFunction.Text();
}
std::string TPasProcedureImpl::KindDescription() const {
  return pastree::SPasTreeProcedureImpl.Text();
}
std::string TPasConstructorImpl::KindDescription() const {
  return pastree::SPasTreeConstructorImpl.Text();
}
std::string TPasDestructorImpl::KindDescription() const {
  return pastree::SPasTreeDestructorImpl.Text();
}

// The name is moved in, not copied. Moving a std::string cannot throw, which fits the noexcept; a
// copy could run out of memory.
TPasVariable::TPasVariable(std::string&& name, TPasElement* parent) noexcept
    : TPasElement(std::move(name), parent) {}

TPasProperty::TPasProperty(std::string&& name, TPasElement* parent) noexcept
    : TPasVariable(std::move(name), parent) {}

TPasOverloadedProc::TPasOverloadedProc(std::string&& name, TPasElement* parent) noexcept
    : TPasProcedureBase(std::move(name), parent) {}

TPasProcedure::TPasProcedure(std::string&& name, TPasElement* parent) noexcept
    : TPasProcedureBase(std::move(name), parent) {}

TPasProcedureImpl::TPasProcedureImpl(std::string&& name, TPasElement* parent) noexcept
    : TPasElement(std::move(name), parent) {}

// Left to the reverse order of the fields, ValueExpr would go first and DeclaredType last. The
// destructor body runs before any field is destroyed, so the type goes first.
TPasVariable::~TPasVariable() { DeclaredType.Reset(); }

// The default is enough: a derived class's own fields are destroyed before the base destructor
// starts, so IndexArguments goes before ~TPasVariable resets the type.
TPasProperty::~TPasProperty() = default;

TPasOverloadedProc::~TPasOverloadedProc() = default;

// RoutineBody is declared after Signature and would otherwise be released before it.
TPasProcedure::~TPasProcedure() { Signature.Reset(); }

// Unlike TPasProcedure, this class relies on the plain reverse order of its fields, so moving a
// field in the declaration changes the release order.
TPasProcedureImpl::~TPasProcedureImpl() = default;
