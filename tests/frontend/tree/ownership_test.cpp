// Ownership: what each owner releases, in which order, and that lists which only refer
// release nothing. Probes log their names as they are destroyed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/support/declare.h"
#include "tests/frontend/tree/test_support.h"

using tree_testing::DestroyedProbes;
using tree_testing::File;
using tree_testing::HeldProbe;
using tree_testing::Make;
using tree_testing::NewProbe;

namespace {

using Names = std::vector<std::string>;

// One owner to build and the log expected when its only outside reference is dropped. The log is
// compared as a whole list, so a missing, repeated or misplaced name fails the case.
struct OwnerCase {
  const char* What;
  // A function and not a ready element, so that the tree is built inside the test, after the log
  // has been cleared. The result is held as the base class, so the release goes through
  // TPasElement whatever was built.
  std::function<ElementRef<TPasElement>()> Build;
  // The probes in the order their owner releases them. A probe logs itself as its release
  // begins, before what it owns in turn.
  Names Destroyed;
};

// Many builders fill the fields in another order than the one expected. The log then shows the
// order of the owner's release and not the order in which the case happened to attach things. Keep
// that difference when adding a case.
const std::vector<OwnerCase> kOwners = {
    {"declarations: the index lists release nothing",
     [] {
       // NewProbe gives a raw pointer whose first reference nobody holds yet; wrapping it with
       // AdoptFresh hands over that reference without adding one. Each name is expected once,
       // although a declaration can be reached through more than one list of its section.
       auto d = Make<TPasDeclarations>();
       auto* c = NewProbe<TPasClassType>("class", d.Get());
       auto* t = NewProbe<TPasType>("type", d.Get());
       auto* v = NewProbe<TPasVariable>("var", d.Get());
       auto* r = NewProbe<TPasProcedure>("routine", d.Get());
       File(d.Get(), ElementRef<TPasType>(AdoptFresh, c));
       File(d.Get(), ElementRef<TPasType>(AdoptFresh, t));
       File(d.Get(), ElementRef<TPasVariable>(AdoptFresh, v));
       File(d.Get(), ElementRef<TPasProcedure>(AdoptFresh, r));
       return d;
     },
     {"class", "type", "var", "routine"}},
    {"section: used units, then declarations",
     [] {
       auto s = Make<TInterfaceSection>();
       // Filed before the units are added, yet expected after them.
       File(s.Get(), HeldProbe<TPasConst>("const", s.Get()));
       // The used units have no parent and may be modules or unresolved references; the list
       // releases both alike.
       s->UsedUnits.Add(HeldProbe<TPasModule>("unit1"));
       s->UsedUnits.Add(HeldProbe<TPasUnresolvedTypeRef>("unit2"));
       return s;
     },
     {"unit1", "unit2", "const"}},
    {"routine body: statement block, then declarations",
     [] {
       auto b = Make<TProcedureBody>();
       File(b.Get(), HeldProbe<TPasVariable>("local", b.Get()));
       // Set after the local is filed but released before it.
       b->StatementBlock = HeldProbe<TPasImplBeginBlock>("block", b.Get());
       return b;
     },
     {"block", "local"}},
    {"module: its four parts in field order",
     [] {
       auto m = Make<TPasModule>("M");
       // The parts are assigned last to first, the exact reverse of the expected log.
       m->FinalizationPart = HeldProbe<TFinalizationSection>("fin", m.Get());
       m->InitializationPart = HeldProbe<TInitializationSection>("init", m.Get());
       m->ImplementationPart = HeldProbe<TImplementationSection>("impl", m.Get());
       m->InterfacePart = HeldProbe<TInterfaceSection>("intf", m.Get());
       return m;
     },
     {"intf", "impl", "init", "fin"}},
    {"package: modules in joining order",
     [] {
       auto p = Make<TPasPackage>("P");
       p->ModuleList.Add(HeldProbe<TPasModule>("m1", p.Get()));
       p->ModuleList.Add(HeldProbe<TPasProgram>("m2", p.Get()));
       return p;
     },
     {"m1", "m2"}},
    {"pointer type",
     [] {
       auto t = Make<TPasPointerType>();
       t->Target = HeldProbe<TPasType>("target");
       return t;
     },
     {"target"}},
    {"class-of type releases through the alias destructor",
     [] {
       auto t = Make<TPasClassOfType>();
       // Target is the field that the alias cases use as well, so one release of it must appear
       // and not two.
       t->Target = HeldProbe<TPasClassType>("target");
       return t;
     },
     {"target"}},
    {"type alias type",
     [] {
       auto t = Make<TPasTypeAliasType>();
       t->Target = HeldProbe<TPasType>("target");
       return t;
     },
     {"target"}},
    {"array, file and set item types",
     [] {
       auto a = Make<TPasArrayType>();
       // Raw pointers are kept for the set and the file because their item types are filled in
       // after they have been adopted. They stay valid since the array holds the chain by then.
       // Releasing the array runs down it: "set" logs first, then "file", then "item".
       auto* set = NewProbe<TPasSetType>("set");
       a->ItemType.Adopt(AdoptFresh, set);
       auto* file = NewProbe<TPasFileType>("file");
       set->ItemType.Adopt(AdoptFresh, file);
       file->ItemType = HeldProbe<TPasType>("item");
       return a;
     },
     {"set", "file", "item"}},
    {"types with nil fields release nothing",
     [] {
       // None of the eight members is a probe and none has its references filled, so the log must
       // stay empty. The case is about the release getting through null fields.
       auto r = Make<TPasRecordType>();
       r->MemberList.Add(Make<TPasArrayType>("a", r.Get()));
       r->MemberList.Add(Make<TPasPointerType>("p", r.Get()));
       r->MemberList.Add(Make<TPasFileType>("f", r.Get()));
       r->MemberList.Add(Make<TPasSetType>("s", r.Get()));
       r->MemberList.Add(Make<TPasAliasType>("al", r.Get()));
       r->MemberList.Add(Make<TPasResultElement>("res", r.Get()));
       r->MemberList.Add(Make<TPasArgument>("arg", r.Get()));
       r->MemberList.Add(Make<TPasVariable>("v", r.Get()));
       return r;
     },
     {}},
    {"enumeration values",
     [] {
       auto e = Make<TPasEnumType>();
       e->ValueList.Add(HeldProbe<TPasEnumValue>("Red", e.Get()));
       e->ValueList.Add(HeldProbe<TPasEnumValue>("Blue", e.Get()));
       return e;
     },
     {"Red", "Blue"}},
    {"record without variants: members, then selector type",
     [] {
       auto r = Make<TPasRecordType>();
       // Assigned before the members but released after them.
       r->SelectorType = HeldProbe<TPasType>("selector");
       r->MemberList.Add(HeldProbe<TPasVariable>("f1", r.Get()));
       r->MemberList.Add(HeldProbe<TPasVariable>("f2", r.Get()));
       return r;
     },
     {"f1", "f2", "selector"}},
    {"record with variants: members, selector, variants with their fields",
     [] {
       auto r = Make<TPasRecordType>();
       r->MemberList.Add(HeldProbe<TPasVariable>("f1", r.Get()));
       r->SelectorType = HeldProbe<TPasType>("selector");
       // VariantList is optional and must be given a value before anything is adopted into it. The
       // previous case leaves it without one.
       r->VariantList.emplace();
       auto* v = NewProbe<TPasVariant>("variant", r.Get());
       v->CaseLabels = {"1", "2"};
       // The variant owns a record, which in turn owns the field. Each probe logs before releasing
       // what it holds, which gives "variant", "fields", "vf" from the outside in.
       v->VariantFields = HeldProbe<TPasRecordType>("fields", v);
       v->VariantFields->MemberList.Add(HeldProbe<TPasVariable>("vf", v->VariantFields.Get()));
       // Until this line the variant belongs to nobody; from here the list holds its first
       // reference.
       r->VariantList->Adopt(AdoptFresh, v);
       return r;
     },
     {"f1", "selector", "variant", "fields", "vf"}},
    {"class: members, ancestor, implemented interfaces",
     [] {
       auto c = Make<TPasClassType>("TFoo");
       // Interfaces, ancestor and members are added in the reverse of the order in which these
       // groups are released. Within a group the order of adding is kept.
       c->ImplementedInterfaces.Add(HeldProbe<TPasClassType>("i1"));
       c->ImplementedInterfaces.Add(HeldProbe<TPasUnresolvedTypeRef>("i2"));
       c->Ancestor = HeldProbe<TPasClassType>("ancestor");
       c->MemberList.Add(HeldProbe<TPasVariable>("field", c.Get()));
       c->MemberList.Add(HeldProbe<TPasProperty>("prop", c.Get()));
       c->MemberList.Add(HeldProbe<TPasOverloadedProc>("group", c.Get()));
       // Plain strings, present to show that they add nothing to the log.
       c->ClassWords = {"sealed"};
       return c;
     },
     {"field", "prop", "group", "ancestor", "i1", "i2"}},
    {"argument",
     [] {
       auto a = Make<TPasArgument>("a");
       a->DeclaredType = HeldProbe<TPasType>("type");
       return a;
     },
     {"type"}},
    {"procedure type: arguments",
     [] {
       auto t = Make<TPasProcedureType>();
       t->ArgumentList.Add(HeldProbe<TPasArgument>("a1", t.Get()));
       t->ArgumentList.Add(HeldProbe<TPasArgument>("a2", t.Get()));
       return t;
     },
     {"a1", "a2"}},
    {"function type: result element before arguments",
     [] {
       auto t = Make<TPasFunctionType>();
       t->ArgumentList.Add(HeldProbe<TPasArgument>("arg", t.Get()));
       t->ResultDecl = HeldProbe<TPasResultElement>("result", t.Get());
       // Owned by the result element and not by the function type, so it logs between "result" and
       // "arg".
       t->ResultDecl->ValueType = HeldProbe<TPasType>("result type");
       return t;
     },
     {"result", "result type", "arg"}},
    {"variable: type, then value",
     [] {
       auto v = Make<TPasConst>("c");
       // The value is set first and released last.
       v->ValueExpr = HeldProbe<TPrimitiveExpr>("value");
       v->DeclaredType = HeldProbe<TPasType>("type");
       return v;
     },
     {"type", "value"}},
    {"property: index arguments, then type",
     [] {
       auto p = Make<TPasProperty>("p");
       p->DeclaredType = HeldProbe<TPasType>("type");
       // Both index arguments are expected ahead of the type, which was set before them.
       p->IndexArguments.Add(HeldProbe<TPasArgument>("i1", p.Get()));
       p->IndexArguments.Add(HeldProbe<TPasArgument>("i2", p.Get()));
       p->ReaderName = "GetP";
       return p;
     },
     {"i1", "i2", "type"}},
    {"overload group: routines in order",
     [] {
       auto g = Make<TPasOverloadedProc>("Run");
       // The first routine has no parent and the second has the group as its parent. Both are
       // released, so ownership follows the list and not the Parent link.
       g->OverloadList.Add(HeldProbe<TPasProcedure>("first"));
       g->OverloadList.Add(HeldProbe<TPasFunction>("second", g.Get()));
       return g;
     },
     {"first", "second"}},
    {"routine: signature, then body",
     [] {
       auto p = Make<TPasFunction>("F");
       p->RoutineBody = HeldProbe<TProcedureBody>("body", p.Get());
       p->Signature = HeldProbe<TPasFunctionType>("signature", p.Get());
       return p;
     },
     {"signature", "body"}},
    {"routine implementation: block, locals, signature",
     [] {
       auto p = Make<TPasConstructorImpl>("Create");
       // Attached first and released last, after the block and both locals.
       p->Signature = HeldProbe<TPasProcedureType>("signature", p.Get());
       p->LocalList.Add(HeldProbe<TPasVariable>("l1", p.Get()));
       p->LocalList.Add(HeldProbe<TPasConst>("l2", p.Get()));
       p->BodyBlock = HeldProbe<TPasImplBeginBlock>("block", p.Get());
       return p;
     },
     {"block", "l1", "l2", "signature"}},
    {"unary expression",
     [] {
       return TUnaryExpr::CreateUnary(nullptr, HeldProbe<TPasExpr>("operand"),
                                      eopNot);
     },
     {"operand"}},
    {"binary expression: left, then right",
     [] {
       return TBinaryExpr::CreateBinary(nullptr, HeldProbe<TPasExpr>("left"),
                                        HeldProbe<TPasExpr>("right"), eopAdd);
     },
     {"left", "right"}},
    {"parameter list: parameters, then target",
     [] {
       auto p = TParamsExpr::CreateParams(nullptr, pekFuncParams);
       p->Target = HeldProbe<TPasExpr>("target");
       p->AppendParam(HeldProbe<TPasExpr>("p1"));
       // A null parameter between two real ones must not stop the release: "p1" and "p2" both have
       // to appear, and the target after them.
       p->AppendParam(nullptr);
       p->AppendParam(HeldProbe<TPasExpr>("p2"));
       return p;
     },
     {"p1", "p2", "target"}},
    {"record values",
     [] {
       auto r = TRecordValues::CreateRecordValues(nullptr);
       // The field's name and the probe's name are the same text here; the log records the probe.
       r->AppendField("x", HeldProbe<TPasExpr>("x"));
       r->AppendField("y", HeldProbe<TPasExpr>("y"));
       return r;
     },
     {"x", "y"}},
    {"array values",
     [] {
       auto a = TArrayValues::CreateArrayValues(nullptr);
       a->AppendValue(HeldProbe<TPasExpr>("e1"));
       a->AppendValue(HeldProbe<TPasExpr>("e2"));
       return a;
     },
     {"e1", "e2"}},
    {"block: statements in order",
     [] {
       auto b = Make<TPasImplBeginBlock>();
       b->AddElement(HeldProbe<TPasImplCommand>("s1", b.Get()));
       b->AddElement(HeldProbe<TPasImplBeginBlock>("s2", b.Get()));
       return b;
     },
     {"s1", "s2"}},
    {"try: handler, else part, then statements",
     [] {
       auto t = Make<TPasImplTry>();
       // Statement, else part and handler are attached in the reverse of the expected order.
       t->AddElement(HeldProbe<TPasImplCommand>("statement", t.Get()));
       t->ExceptElsePart = HeldProbe<TPasImplTryExceptElse>("else", t.Get());
       t->HandlerPart = HeldProbe<TPasImplTryExcept>("handler", t.Get());
       return t;
     },
     {"handler", "else", "statement"}},
    {"for loop: variable, then statement",
     [] {
       auto f = Make<TPasImplForLoop>();
       // The loop variable has no parent, yet the loop releases it, and does so before its
       // statement.
       f->LoopVariable = HeldProbe<TPasVariable>("i");
       f->AddElement(HeldProbe<TPasImplCommand>("body", f.Get()));
       return f;
     },
     {"i", "body"}},
    {"if statement: each branch once",
     [] {
       auto i = Make<TPasImplIfElse>();
       // The branches are told apart only by the order of adding: the first is the "then" branch,
       // the second the "else" branch.
       i->AddElement(HeldProbe<TPasImplCommand>("then", i.Get()));
       i->AddElement(HeldProbe<TPasImplCommand>("else", i.Get()));
       return i;
     },
     {"then", "else"}},
    {"assignment: target, then value",
     [] {
       auto a = Make<TPasImplAssign>();
       // Set in the reverse of the release order, as in the variable case.
       a->ValueExpr = HeldProbe<TPasExpr>("value");
       a->TargetExpr = HeldProbe<TPasExpr>("target");
       return a;
     },
     {"target", "value"}},
    {"expression statement",
     [] {
       auto s = Make<TPasImplSimple>();
       s->StatementExpr = HeldProbe<TPasExpr>("call");
       return s;
     },
     {"call"}},
};

TEST(OwnershipTest, OwnersReleaseWhatTheyOwnInOrder) {
  for (const OwnerCase& c : kOwners) {
    SCOPED_TRACE(c.What);
    // The log is shared by all tests and cases, so it is emptied before anything is built.
    DestroyedProbes().clear();
    ElementRef<TPasElement> owner = c.Build();
    // Catches a builder or setter that drops a reference while the tree is being put together;
    // such a name would otherwise blend into the log of the release.
    EXPECT_TRUE(DestroyedProbes().empty());
    // Released by hand because the local would otherwise live to the end of the iteration, after
    // the comparison.
    owner.Reset();
    EXPECT_EQ(DestroyedProbes(), c.Destroyed);
  }
}

TEST(OwnershipTest, SharedTypeLivesUntilItsLastHolderGoes) {
  DestroyedProbes().clear();
  auto* shared = NewProbe<TPasType>("Integer");
  auto first = Make<TPasVariable>("a");
  auto second = Make<TPasVariable>("b");
  // Takes over the reference that NewProbe created, while the second variable adds one. Adopting
  // twice would leave two holders with a single reference between them.
  first->DeclaredType.Adopt(AdoptFresh, shared);
  second->DeclaredType.Share(shared);  // the second holder's own reference
  first.Reset();
  EXPECT_TRUE(DestroyedProbes().empty());
  // The count is 0 while one holder is left, so it counts the references beyond the first. Reading
  // it through the raw pointer is valid only because the second variable still holds the type.
  EXPECT_EQ(shared->RefCount(), 0);
  second.Reset();
  EXPECT_EQ(DestroyedProbes(), Names{"Integer"});
}

TEST(OwnershipTest, AcquiredMemberOutlivesItsDeclarationsList) {
  // A container that keeps a class it made holds its own reference (as the class-tree
  // engine does), so the class stays when the section goes.
  DestroyedProbes().clear();
  auto section = Make<TInterfaceSection>();
  auto* type = NewProbe<TPasClassType>("TFoo", section.Get());
  File(section.Get(), ElementRef<TPasType>(AdoptFresh, type));
  // Must come before the section is reset. The section adopted the first reference, and this
  // second one keeps the type alive once that is gone.
  type->AcquireRef();
  section.Reset();
  EXPECT_TRUE(DestroyedProbes().empty());
  // Drops the last reference and destroys the type, so the raw pointer must not be used after this
  // line.
  type->ReleaseRef();
  EXPECT_EQ(DestroyedProbes(), Names{"TFoo"});
}

TEST(OwnershipTest, AppendUsedUnitAddsAnUnresolvedReferenceWithoutParent) {
  ElementRef<TPasSection> section = Make<TImplementationSection>();
  section->AppendUsedUnit("Inkwell");
  section->AppendUsedUnit("Quire");
  // Stops the test before the indexing below if the list is short.
  ASSERT_EQ(section->UsedUnits.size(), 2u);
  // The exact class is checked because UsedUnits also accepts modules, as the section case above
  // shows.
  EXPECT_TRUE(section->UsedUnits[0]->IsExactly<TPasUnresolvedTypeRef>());
  EXPECT_EQ(section->UsedUnits[0]->Name, "Inkwell");
  EXPECT_EQ(section->UsedUnits[0]->Parent, nullptr);
  EXPECT_EQ(section->UsedUnits[1]->Name, "Quire");
}

}  // namespace
