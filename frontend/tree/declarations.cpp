// Declarations containers, sections, routine bodies, modules and packages: construction
// and the order in which each releases what it owns.

#include "frontend/tree/declarations.h"

#include "frontend/tree/statements.h"
#include "frontend/tree/types.h"
#include "frontend/tree/tree_messages.h"

// Gives the container classes their run-time class records, each linking to its parent's record
// and a creation function, and implements the name index and the teardown order. Lookups bring the
// index up to date with the member list first, so members may be appended without telling it. The
// index and the count of entries already taken in must change together.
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

// Takes in just the tail added since the last call: with 5 entries indexed and 7 in the list,
// entries 5 and 6 are added. Nil entries are counted but not indexed.
void TPasDeclarations::IndexNewMembers() {
  // A list shorter than the count has lost entries, so positions no longer match and the index is
  // rebuilt from the start.
  if (allMembers_.size() < indexedMembers_) {
    memberNames_.Clear();
    indexedMembers_ = 0;
  }
  for (; indexedMembers_ < allMembers_.size(); ++indexedMembers_)
    if (TPasElement* member = allMembers_[indexedMembers_]) memberNames_.Add(member);
}

TPasElement* TPasDeclarations::FindMember(std::string_view name) {
  IndexNewMembers();
  return memberNames_.First(name);
}

void TPasDeclarations::CloseMemberGaps() {
  // Every entry is indexed before the entries move, so that none is skipped after.
  IndexNewMembers();
  allMembers_.RemoveNils();
  std::erase(classMembers_, nullptr);
  // Without this, closing 2 gaps among 5 entries would leave the count at 5 against 3, and the
  // next search would rebuild the whole index.
  indexedMembers_ = allMembers_.size();
}

void TPasSection::AppendUsedUnit(const std::string& unitName) {
  UsedUnits.Add(ClassRef<TPasUnresolvedTypeRef>->Create(unitName, this));
}

TProcedureBody::TProcedureBody(std::string name, TPasElement* parent) noexcept
    : TPasDeclarations(std::move(name), parent) {}

TProcedureBody::~TProcedureBody() = default;

std::string TPasModule::KindDescription() const { return pastree::SPasTreeModule.Text(); }

TPasModule::TPasModule(std::string name, TPasElement* parent) noexcept
    : TPasElement(std::move(name), parent) {}

// Explicit resets fix the release order, which would otherwise be the reverse of the members'
// declaration order.
TPasModule::~TPasModule() {
  InterfacePart.Reset();
  ImplementationPart.Reset();
  InitializationPart.Reset();
  FinalizationPart.Reset();
}

TPasPackage::TPasPackage(std::string name, TPasElement* parent)
    : TPasElement(std::move(name), parent) {
  // "rtl" becomes "#rtl", while "#rtl" and an empty name stay as they are.
  if (!Name.empty() && Name[0] != '#') Name.insert(Name.begin(), '#');
}

std::string TPasPackage::KindDescription() const { return pastree::SPasTreePackage.Text(); }

