// Ownership: what each owner releases, in which order, and that lists which only refer
// release nothing. Probes log their names as they are destroyed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/tree/test_support.h"

using tree_testing::DestroyedProbes;
using tree_testing::NewProbe;

namespace {

using Names = std::vector<std::string>;

template <typename T>
T* Make(const std::string& name = "", TPasElement* parent = nullptr) {
  return static_cast<T*>(ClassRef<T>->Create(name, parent));
}

struct OwnerCase {
  const char* What;
  std::function<TPasElement*()> Build;
  // The probes in the order their owner releases them. A probe logs itself as its release
  // begins, before what it owns in turn.
  Names Destroyed;
};

const std::vector<OwnerCase> kOwners = {
    {"declarations: the index lists release nothing",
     [] {
       auto* d = Make<TPasDeclarations>();
       auto* c = NewProbe<TPasClassType>("class", d);
       auto* t = NewProbe<TPasType>("type", d);
       auto* v = NewProbe<TPasVariable>("var", d);
       auto* r = NewProbe<TPasProcedure>("routine", d);
       d->AllMembers = {c, t, v, r};
       d->ClassMembers = {c};
       d->TypeMembers = {t};
       d->VariableMembers = {v};
       d->RoutineMembers = {r};
       return d;
     },
     {"class", "type", "var", "routine"}},
    {"section: used units, then declarations",
     [] {
       auto* s = Make<TInterfaceSection>();
       s->AllMembers = {NewProbe<TPasConst>("const", s)};
       s->ConstMembers = s->AllMembers;
       s->UsedUnits = {NewProbe<TPasModule>("unit1"), NewProbe<TPasUnresolvedTypeRef>("unit2")};
       return s;
     },
     {"unit1", "unit2", "const"}},
    {"routine body: statement block, then declarations",
     [] {
       auto* b = Make<TProcedureBody>();
       b->AllMembers = {NewProbe<TPasVariable>("local", b)};
       b->StatementBlock = NewProbe<TPasImplBeginBlock>("block", b);
       return b;
     },
     {"block", "local"}},
    {"module: its four parts in field order",
     [] {
       auto* m = Make<TPasModule>("M");
       m->FinalizationPart = NewProbe<TFinalizationSection>("fin", m);
       m->InitializationPart = NewProbe<TInitializationSection>("init", m);
       m->ImplementationPart = NewProbe<TImplementationSection>("impl", m);
       m->InterfacePart = NewProbe<TInterfaceSection>("intf", m);
       return m;
     },
     {"intf", "impl", "init", "fin"}},
    {"package: modules in joining order",
     [] {
       auto* p = Make<TPasPackage>("P");
       p->ModuleList = {NewProbe<TPasModule>("m1", p), NewProbe<TPasProgram>("m2", p)};
       return p;
     },
     {"m1", "m2"}},
    {"pointer type",
     [] {
       auto* t = Make<TPasPointerType>();
       t->Target = NewProbe<TPasType>("target");
       return t;
     },
     {"target"}},
    {"class-of type releases through the alias destructor",
     [] {
       auto* t = Make<TPasClassOfType>();
       t->Target = NewProbe<TPasClassType>("target");
       return t;
     },
     {"target"}},
    {"type alias type",
     [] {
       auto* t = Make<TPasTypeAliasType>();
       t->Target = NewProbe<TPasType>("target");
       return t;
     },
     {"target"}},
    {"array, file and set item types",
     [] {
       auto* a = Make<TPasArrayType>();
       a->ItemType = NewProbe<TPasSetType>("set");
       static_cast<TPasSetType*>(a->ItemType)->ItemType = NewProbe<TPasFileType>("file");
       static_cast<TPasFileType*>(static_cast<TPasSetType*>(a->ItemType)->ItemType)->ItemType =
           NewProbe<TPasType>("item");
       return a;
     },
     {"set", "file", "item"}},
    {"types with nil fields release nothing",
     [] {
       auto* r = Make<TPasRecordType>();
       r->MemberList = {Make<TPasArrayType>("a", r), Make<TPasPointerType>("p", r),
                        Make<TPasFileType>("f", r), Make<TPasSetType>("s", r),
                        Make<TPasAliasType>("al", r), Make<TPasResultElement>("res", r),
                        Make<TPasArgument>("arg", r), Make<TPasVariable>("v", r)};
       return r;
     },
     {}},
    {"enumeration values",
     [] {
       auto* e = Make<TPasEnumType>();
       e->ValueList = {NewProbe<TPasEnumValue>("Red", e), NewProbe<TPasEnumValue>("Blue", e)};
       return e;
     },
     {"Red", "Blue"}},
    {"record without variants: members, then selector type",
     [] {
       auto* r = Make<TPasRecordType>();
       r->SelectorType = NewProbe<TPasType>("selector");
       r->MemberList = {NewProbe<TPasVariable>("f1", r), NewProbe<TPasVariable>("f2", r)};
       return r;
     },
     {"f1", "f2", "selector"}},
    {"record with variants: members, selector, variants with their fields",
     [] {
       auto* r = Make<TPasRecordType>();
       r->MemberList = {NewProbe<TPasVariable>("f1", r)};
       r->SelectorType = NewProbe<TPasType>("selector");
       r->VariantList = std::make_unique<TPasElementList>();
       auto* v = NewProbe<TPasVariant>("variant", r);
       v->CaseLabels = {"1", "2"};
       v->VariantFields = NewProbe<TPasRecordType>("fields", v);
       v->VariantFields->MemberList = {NewProbe<TPasVariable>("vf", v->VariantFields)};
       r->VariantList->push_back(v);
       return r;
     },
     {"f1", "selector", "variant", "fields", "vf"}},
    {"class: members, ancestor, implemented interfaces",
     [] {
       auto* c = Make<TPasClassType>("TFoo");
       c->ImplementedInterfaces = {NewProbe<TPasClassType>("i1"),
                                   NewProbe<TPasUnresolvedTypeRef>("i2")};
       c->Ancestor = NewProbe<TPasClassType>("ancestor");
       c->MemberList = {NewProbe<TPasVariable>("field", c), NewProbe<TPasProperty>("prop", c),
                        NewProbe<TPasOverloadedProc>("group", c)};
       c->ClassWords = {"sealed"};
       return c;
     },
     {"field", "prop", "group", "ancestor", "i1", "i2"}},
    {"argument",
     [] {
       auto* a = Make<TPasArgument>("a");
       a->DeclaredType = NewProbe<TPasType>("type");
       return a;
     },
     {"type"}},
    {"procedure type: arguments",
     [] {
       auto* t = Make<TPasProcedureType>();
       t->ArgumentList = {NewProbe<TPasArgument>("a1", t), NewProbe<TPasArgument>("a2", t)};
       return t;
     },
     {"a1", "a2"}},
    {"function type: result element before arguments",
     [] {
       auto* t = Make<TPasFunctionType>();
       t->ArgumentList = {NewProbe<TPasArgument>("arg", t)};
       t->ResultDecl = NewProbe<TPasResultElement>("result", t);
       t->ResultDecl->ValueType = NewProbe<TPasType>("result type");
       return t;
     },
     {"result", "result type", "arg"}},
    {"variable: type, then value",
     [] {
       auto* v = Make<TPasConst>("c");
       v->ValueExpr = NewProbe<TPrimitiveExpr>("value");
       v->DeclaredType = NewProbe<TPasType>("type");
       return v;
     },
     {"type", "value"}},
    {"property: index arguments, then type",
     [] {
       auto* p = Make<TPasProperty>("p");
       p->DeclaredType = NewProbe<TPasType>("type");
       p->IndexArguments = {NewProbe<TPasArgument>("i1", p), NewProbe<TPasArgument>("i2", p)};
       p->ReaderName = "GetP";
       return p;
     },
     {"i1", "i2", "type"}},
    {"overload group: routines in order",
     [] {
       auto* g = Make<TPasOverloadedProc>("Run");
       g->OverloadList = {NewProbe<TPasProcedure>("first"), NewProbe<TPasFunction>("second", g)};
       return g;
     },
     {"first", "second"}},
    {"routine: signature, then body",
     [] {
       auto* p = Make<TPasFunction>("F");
       p->RoutineBody = NewProbe<TProcedureBody>("body", p);
       p->Signature = NewProbe<TPasFunctionType>("signature", p);
       return p;
     },
     {"signature", "body"}},
    {"routine implementation: block, locals, signature",
     [] {
       auto* p = Make<TPasConstructorImpl>("Create");
       p->Signature = NewProbe<TPasProcedureType>("signature", p);
       p->LocalList = {NewProbe<TPasVariable>("l1", p), NewProbe<TPasConst>("l2", p)};
       p->BodyBlock = NewProbe<TPasImplBeginBlock>("block", p);
       return p;
     },
     {"block", "l1", "l2", "signature"}},
    {"unary expression",
     [] { return TUnaryExpr::CreateUnary(nullptr, NewProbe<TPasExpr>("operand"), eopNot); },
     {"operand"}},
    {"binary expression: left, then right",
     [] {
       return TBinaryExpr::CreateBinary(nullptr, NewProbe<TPasExpr>("left"),
                                        NewProbe<TPasExpr>("right"), eopAdd);
     },
     {"left", "right"}},
    {"parameter list: parameters, then target",
     [] {
       auto* p = TParamsExpr::CreateParams(nullptr, pekFuncParams);
       p->Target = NewProbe<TPasExpr>("target");
       p->AppendParam(NewProbe<TPasExpr>("p1"));
       p->AppendParam(nullptr);
       p->AppendParam(NewProbe<TPasExpr>("p2"));
       return p;
     },
     {"p1", "p2", "target"}},
    {"record values",
     [] {
       auto* r = TRecordValues::CreateRecordValues(nullptr);
       r->AppendField("x", NewProbe<TPasExpr>("x"));
       r->AppendField("y", NewProbe<TPasExpr>("y"));
       return r;
     },
     {"x", "y"}},
    {"array values",
     [] {
       auto* a = TArrayValues::CreateArrayValues(nullptr);
       a->AppendValue(NewProbe<TPasExpr>("e1"));
       a->AppendValue(NewProbe<TPasExpr>("e2"));
       return a;
     },
     {"e1", "e2"}},
    {"block: statements in order",
     [] {
       auto* b = Make<TPasImplBeginBlock>();
       b->AddElement(NewProbe<TPasImplCommand>("s1", b));
       b->AddElement(NewProbe<TPasImplBeginBlock>("s2", b));
       return b;
     },
     {"s1", "s2"}},
    {"try: handler, else part, then statements",
     [] {
       auto* t = Make<TPasImplTry>();
       t->AddElement(NewProbe<TPasImplCommand>("statement", t));
       t->ExceptElsePart = NewProbe<TPasImplTryExceptElse>("else", t);
       t->HandlerPart = NewProbe<TPasImplTryExcept>("handler", t);
       return t;
     },
     {"handler", "else", "statement"}},
    {"for loop: variable, then statement",
     [] {
       auto* f = Make<TPasImplForLoop>();
       f->LoopVariable = NewProbe<TPasVariable>("i");
       f->AddElement(NewProbe<TPasImplCommand>("body", f));
       return f;
     },
     {"i", "body"}},
    {"if statement: each branch once",
     [] {
       auto* i = Make<TPasImplIfElse>();
       i->AddElement(NewProbe<TPasImplCommand>("then", i));
       i->AddElement(NewProbe<TPasImplCommand>("else", i));
       return i;
     },
     {"then", "else"}},
    {"assignment: target, then value",
     [] {
       auto* a = Make<TPasImplAssign>();
       a->ValueExpr = NewProbe<TPasExpr>("value");
       a->TargetExpr = NewProbe<TPasExpr>("target");
       return a;
     },
     {"target", "value"}},
    {"expression statement",
     [] {
       auto* s = Make<TPasImplSimple>();
       s->StatementExpr = NewProbe<TPasExpr>("call");
       return s;
     },
     {"call"}},
};

TEST(OwnershipTest, OwnersReleaseWhatTheyOwnInOrder) {
  for (const OwnerCase& c : kOwners) {
    SCOPED_TRACE(c.What);
    DestroyedProbes().clear();
    TPasElement* owner = c.Build();
    EXPECT_TRUE(DestroyedProbes().empty());
    owner->ReleaseRef();
    EXPECT_EQ(DestroyedProbes(), c.Destroyed);
  }
}

TEST(OwnershipTest, SharedTypeLivesUntilItsLastHolderGoes) {
  DestroyedProbes().clear();
  auto* shared = NewProbe<TPasType>("Integer");
  auto* first = Make<TPasVariable>("a");
  auto* second = Make<TPasVariable>("b");
  first->DeclaredType = shared;
  second->DeclaredType = shared;
  shared->AcquireRef();  // the second holder's own reference
  first->ReleaseRef();
  EXPECT_TRUE(DestroyedProbes().empty());
  EXPECT_EQ(shared->RefCount(), 0);
  second->ReleaseRef();
  EXPECT_EQ(DestroyedProbes(), Names{"Integer"});
}

TEST(OwnershipTest, AcquiredMemberOutlivesItsDeclarationsList) {
  // A container that keeps a class it made holds its own reference (as the class-tree
  // engine does), so the class stays when the section goes.
  DestroyedProbes().clear();
  auto* section = Make<TInterfaceSection>();
  auto* type = NewProbe<TPasClassType>("TFoo", section);
  section->AllMembers.push_back(type);
  section->ClassMembers.push_back(type);
  type->AcquireRef();
  section->ReleaseRef();
  EXPECT_TRUE(DestroyedProbes().empty());
  type->ReleaseRef();
  EXPECT_EQ(DestroyedProbes(), Names{"TFoo"});
}

TEST(OwnershipTest, AppendUsedUnitAddsAnUnresolvedReferenceWithoutParent) {
  ElementRef<TPasSection> section(Make<TImplementationSection>());
  section->AppendUsedUnit("Inkwell");
  section->AppendUsedUnit("Quire");
  ASSERT_EQ(section->UsedUnits.size(), 2u);
  EXPECT_TRUE(section->UsedUnits[0]->IsExactly<TPasUnresolvedTypeRef>());
  EXPECT_EQ(section->UsedUnits[0]->Name, "Inkwell");
  EXPECT_EQ(section->UsedUnits[0]->Parent, nullptr);
  EXPECT_EQ(section->UsedUnits[1]->Name, "Quire");
}

}  // namespace
