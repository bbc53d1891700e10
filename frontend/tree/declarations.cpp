// Declarations containers, sections, routine bodies, modules and packages: construction
// and the order in which each releases what it owns.

#include "frontend/tree/declarations.h"

#include "frontend/tree/statements.h"
#include "frontend/tree/types.h"
#include "frontend/tree/tree_messages.h"

constinit const TPasClassInfo TPasDeclarations::ClassInfo{
    "TPasDeclarations", &TPasElement::ClassInfo, &NewPasElement<TPasDeclarations>};
constinit const TPasClassInfo TPasSection::ClassInfo{"TPasSection", &TPasDeclarations::ClassInfo,
                                                     &NewPasElement<TPasSection>};
constinit const TPasClassInfo TInterfaceSection::ClassInfo{
    "TInterfaceSection", &TPasSection::ClassInfo, &NewPasElement<TInterfaceSection>};
constinit const TPasClassInfo TImplementationSection::ClassInfo{
    "TImplementationSection", &TPasSection::ClassInfo, &NewPasElement<TImplementationSection>};
constinit const TPasClassInfo TProgramSection::ClassInfo{
    "TProgramSection", &TPasSection::ClassInfo, &NewPasElement<TProgramSection>};
constinit const TPasClassInfo TProcedureBody::ClassInfo{
    "TProcedureBody", &TPasDeclarations::ClassInfo, &NewPasElement<TProcedureBody>};
constinit const TPasClassInfo TPasModule::ClassInfo{"TPasModule", &TPasElement::ClassInfo,
                                                    &NewPasElement<TPasModule>};
constinit const TPasClassInfo TPasProgram::ClassInfo{"TPasProgram", &TPasModule::ClassInfo,
                                                     &NewPasElement<TPasProgram>};
constinit const TPasClassInfo TPasPackage::ClassInfo{"TPasPackage", &TPasElement::ClassInfo,
                                                     &NewPasElement<TPasPackage>};

std::string TPasDeclarations::KindDescription() const { return pastree::SPasTreeSection.Text(); }

TPasDeclarations::~TPasDeclarations() {
  // The index lists only name declarations again; AllMembers is their one owner.
  ResStringMembers.clear();
  TypeMembers.clear();
  ConstMembers.clear();
  ClassMembers.clear();
  RoutineMembers.clear();
  VariableMembers.clear();
  PropertyMembers.clear();
  ReleaseElements(AllMembers);
}

void TPasSection::AppendUsedUnit(const std::string& unitName) {
  ElementRef<TPasElement> unit(ClassRef<TPasUnresolvedTypeRef>->Create(unitName, this));
  UsedUnits.push_back(unit.Get());
  (void)unit.Release();
}

TPasSection::~TPasSection() { ReleaseElements(UsedUnits); }

TProcedureBody::~TProcedureBody() { ReleaseField(StatementBlock); }

std::string TPasModule::KindDescription() const { return pastree::SPasTreeModule.Text(); }

TPasModule::~TPasModule() {
  ReleaseField(InterfacePart);
  ReleaseField(ImplementationPart);
  ReleaseField(InitializationPart);
  ReleaseField(FinalizationPart);
}

TPasPackage::TPasPackage(std::string name, TPasElement* parent)
    : TPasElement(std::move(name), parent) {
  if (!Name.empty() && Name[0] != '#') Name.insert(Name.begin(), '#');
}

std::string TPasPackage::KindDescription() const { return pastree::SPasTreePackage.Text(); }

TPasPackage::~TPasPackage() { ReleaseElements(ModuleList); }
