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
using tree_testing::Make;
using tree_testing::NewProbe;

namespace {

using Names = std::vector<std::string>;

struct OwnerCase {
  const char* What;
  std::function<ElementRef<TPasElement>()> Build;
  // The probes in the order their owner releases them. A probe logs itself as its release
  // begins, before what it owns in turn.
  Names Destroyed;
};

const std::vector<OwnerCase> kOwners = {
    {"declarations: the index lists release nothing",
     [] {
       auto d = Make<TPasDeclarations>();
       auto* c = NewProbe<TPasClassType>("class", d.Get());
       auto* t = NewProbe<TPasType>("type", d.Get());
       auto* v = NewProbe<TPasVariable>("var", d.Get());
       auto* r = NewProbe<TPasProcedure>("routine", d.Get());
       File(d.Get(), ElementRef<TPasType>(c));
       File(d.Get(), ElementRef<TPasType>(t));
       File(d.Get(), ElementRef<TPasVariable>(v));
       File(d.Get(), ElementRef<TPasProcedure>(r));
       return d;
     },
     {"class", "type", "var", "routine"}},
    {"section: used units, then declarations",
     [] {
       auto s = Make<TInterfaceSection>();
       File(s.Get(), ElementRef<TPasConst>(NewProbe<TPasConst>("const", s.Get())));
       s->UsedUnits.Adopt(NewProbe<TPasModule>("unit1"));
       s->UsedUnits.Adopt(NewProbe<TPasUnresolvedTypeRef>("unit2"));
       return s;
     },
     {"unit1", "unit2", "const"}},
    {"routine body: statement block, then declarations",
     [] {
       auto b = Make<TProcedureBody>();
       File(b.Get(), ElementRef<TPasVariable>(NewProbe<TPasVariable>("local", b.Get())));
       b->StatementBlock.Adopt(NewProbe<TPasImplBeginBlock>("block", b.Get()));
       return b;
     },
     {"block", "local"}},
    {"module: its four parts in field order",
     [] {
       auto m = Make<TPasModule>("M");
       m->FinalizationPart.Adopt(NewProbe<TFinalizationSection>("fin", m.Get()));
       m->InitializationPart.Adopt(NewProbe<TInitializationSection>("init", m.Get()));
       m->ImplementationPart.Adopt(NewProbe<TImplementationSection>("impl", m.Get()));
       m->InterfacePart.Adopt(NewProbe<TInterfaceSection>("intf", m.Get()));
       return m;
     },
     {"intf", "impl", "init", "fin"}},
    {"package: modules in joining order",
     [] {
       auto p = Make<TPasPackage>("P");
       p->ModuleList.Adopt(NewProbe<TPasModule>("m1", p.Get()));
       p->ModuleList.Adopt(NewProbe<TPasProgram>("m2", p.Get()));
       return p;
     },
     {"m1", "m2"}},
    {"pointer type",
     [] {
       auto t = Make<TPasPointerType>();
       t->Target.Adopt(NewProbe<TPasType>("target"));
       return t;
     },
     {"target"}},
    {"class-of type releases through the alias destructor",
     [] {
       auto t = Make<TPasClassOfType>();
       t->Target.Adopt(NewProbe<TPasClassType>("target"));
       return t;
     },
     {"target"}},
    {"type alias type",
     [] {
       auto t = Make<TPasTypeAliasType>();
       t->Target.Adopt(NewProbe<TPasType>("target"));
       return t;
     },
     {"target"}},
    {"array, file and set item types",
     [] {
       auto a = Make<TPasArrayType>();
       auto* set = NewProbe<TPasSetType>("set");
       a->ItemType.Adopt(set);
       auto* file = NewProbe<TPasFileType>("file");
       set->ItemType.Adopt(file);
       file->ItemType.Adopt(NewProbe<TPasType>("item"));
       return a;
     },
     {"set", "file", "item"}},
    {"types with nil fields release nothing",
     [] {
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
       e->ValueList.Adopt(NewProbe<TPasEnumValue>("Red", e.Get()));
       e->ValueList.Adopt(NewProbe<TPasEnumValue>("Blue", e.Get()));
       return e;
     },
     {"Red", "Blue"}},
    {"record without variants: members, then selector type",
     [] {
       auto r = Make<TPasRecordType>();
       r->SelectorType.Adopt(NewProbe<TPasType>("selector"));
       r->MemberList.Adopt(NewProbe<TPasVariable>("f1", r.Get()));
       r->MemberList.Adopt(NewProbe<TPasVariable>("f2", r.Get()));
       return r;
     },
     {"f1", "f2", "selector"}},
    {"record with variants: members, selector, variants with their fields",
     [] {
       auto r = Make<TPasRecordType>();
       r->MemberList.Adopt(NewProbe<TPasVariable>("f1", r.Get()));
       r->SelectorType.Adopt(NewProbe<TPasType>("selector"));
       r->VariantList.emplace();
       auto* v = NewProbe<TPasVariant>("variant", r.Get());
       v->CaseLabels = {"1", "2"};
       v->VariantFields.Adopt(NewProbe<TPasRecordType>("fields", v));
       v->VariantFields->MemberList.Adopt(NewProbe<TPasVariable>("vf", v->VariantFields.Get()));
       r->VariantList->Adopt(v);
       return r;
     },
     {"f1", "selector", "variant", "fields", "vf"}},
    {"class: members, ancestor, implemented interfaces",
     [] {
       auto c = Make<TPasClassType>("TFoo");
       c->ImplementedInterfaces.Adopt(NewProbe<TPasClassType>("i1"));
       c->ImplementedInterfaces.Adopt(NewProbe<TPasUnresolvedTypeRef>("i2"));
       c->Ancestor.Adopt(NewProbe<TPasClassType>("ancestor"));
       c->MemberList.Adopt(NewProbe<TPasVariable>("field", c.Get()));
       c->MemberList.Adopt(NewProbe<TPasProperty>("prop", c.Get()));
       c->MemberList.Adopt(NewProbe<TPasOverloadedProc>("group", c.Get()));
       c->ClassWords = {"sealed"};
       return c;
     },
     {"field", "prop", "group", "ancestor", "i1", "i2"}},
    {"argument",
     [] {
       auto a = Make<TPasArgument>("a");
       a->DeclaredType.Adopt(NewProbe<TPasType>("type"));
       return a;
     },
     {"type"}},
    {"procedure type: arguments",
     [] {
       auto t = Make<TPasProcedureType>();
       t->ArgumentList.Adopt(NewProbe<TPasArgument>("a1", t.Get()));
       t->ArgumentList.Adopt(NewProbe<TPasArgument>("a2", t.Get()));
       return t;
     },
     {"a1", "a2"}},
    {"function type: result element before arguments",
     [] {
       auto t = Make<TPasFunctionType>();
       t->ArgumentList.Adopt(NewProbe<TPasArgument>("arg", t.Get()));
       t->ResultDecl.Adopt(NewProbe<TPasResultElement>("result", t.Get()));
       t->ResultDecl->ValueType.Adopt(NewProbe<TPasType>("result type"));
       return t;
     },
     {"result", "result type", "arg"}},
    {"variable: type, then value",
     [] {
       auto v = Make<TPasConst>("c");
       v->ValueExpr.Adopt(NewProbe<TPrimitiveExpr>("value"));
       v->DeclaredType.Adopt(NewProbe<TPasType>("type"));
       return v;
     },
     {"type", "value"}},
    {"property: index arguments, then type",
     [] {
       auto p = Make<TPasProperty>("p");
       p->DeclaredType.Adopt(NewProbe<TPasType>("type"));
       p->IndexArguments.Adopt(NewProbe<TPasArgument>("i1", p.Get()));
       p->IndexArguments.Adopt(NewProbe<TPasArgument>("i2", p.Get()));
       p->ReaderName = "GetP";
       return p;
     },
     {"i1", "i2", "type"}},
    {"overload group: routines in order",
     [] {
       auto g = Make<TPasOverloadedProc>("Run");
       g->OverloadList.Adopt(NewProbe<TPasProcedure>("first"));
       g->OverloadList.Adopt(NewProbe<TPasFunction>("second", g.Get()));
       return g;
     },
     {"first", "second"}},
    {"routine: signature, then body",
     [] {
       auto p = Make<TPasFunction>("F");
       p->RoutineBody.Adopt(NewProbe<TProcedureBody>("body", p.Get()));
       p->Signature.Adopt(NewProbe<TPasFunctionType>("signature", p.Get()));
       return p;
     },
     {"signature", "body"}},
    {"routine implementation: block, locals, signature",
     [] {
       auto p = Make<TPasConstructorImpl>("Create");
       p->Signature.Adopt(NewProbe<TPasProcedureType>("signature", p.Get()));
       p->LocalList.Adopt(NewProbe<TPasVariable>("l1", p.Get()));
       p->LocalList.Adopt(NewProbe<TPasConst>("l2", p.Get()));
       p->BodyBlock.Adopt(NewProbe<TPasImplBeginBlock>("block", p.Get()));
       return p;
     },
     {"block", "l1", "l2", "signature"}},
    {"unary expression",
     [] {
       return TUnaryExpr::CreateUnary(nullptr, ElementRef<TPasExpr>(NewProbe<TPasExpr>("operand")),
                                      eopNot);
     },
     {"operand"}},
    {"binary expression: left, then right",
     [] {
       return TBinaryExpr::CreateBinary(nullptr, ElementRef<TPasExpr>(NewProbe<TPasExpr>("left")),
                                        ElementRef<TPasExpr>(NewProbe<TPasExpr>("right")), eopAdd);
     },
     {"left", "right"}},
    {"parameter list: parameters, then target",
     [] {
       auto p = TParamsExpr::CreateParams(nullptr, pekFuncParams);
       p->Target.Adopt(NewProbe<TPasExpr>("target"));
       p->AppendParam(ElementRef<TPasExpr>(NewProbe<TPasExpr>("p1")));
       p->AppendParam(nullptr);
       p->AppendParam(ElementRef<TPasExpr>(NewProbe<TPasExpr>("p2")));
       return p;
     },
     {"p1", "p2", "target"}},
    {"record values",
     [] {
       auto r = TRecordValues::CreateRecordValues(nullptr);
       r->AppendField("x", ElementRef<TPasExpr>(NewProbe<TPasExpr>("x")));
       r->AppendField("y", ElementRef<TPasExpr>(NewProbe<TPasExpr>("y")));
       return r;
     },
     {"x", "y"}},
    {"array values",
     [] {
       auto a = TArrayValues::CreateArrayValues(nullptr);
       a->AppendValue(ElementRef<TPasExpr>(NewProbe<TPasExpr>("e1")));
       a->AppendValue(ElementRef<TPasExpr>(NewProbe<TPasExpr>("e2")));
       return a;
     },
     {"e1", "e2"}},
    {"block: statements in order",
     [] {
       auto b = Make<TPasImplBeginBlock>();
       b->AddElement(ElementRef<TPasElement>(NewProbe<TPasImplCommand>("s1", b.Get())));
       b->AddElement(ElementRef<TPasElement>(NewProbe<TPasImplBeginBlock>("s2", b.Get())));
       return b;
     },
     {"s1", "s2"}},
    {"try: handler, else part, then statements",
     [] {
       auto t = Make<TPasImplTry>();
       t->AddElement(ElementRef<TPasElement>(NewProbe<TPasImplCommand>("statement", t.Get())));
       t->ExceptElsePart.Adopt(NewProbe<TPasImplTryExceptElse>("else", t.Get()));
       t->HandlerPart.Adopt(NewProbe<TPasImplTryExcept>("handler", t.Get()));
       return t;
     },
     {"handler", "else", "statement"}},
    {"for loop: variable, then statement",
     [] {
       auto f = Make<TPasImplForLoop>();
       f->LoopVariable.Adopt(NewProbe<TPasVariable>("i"));
       f->AddElement(ElementRef<TPasElement>(NewProbe<TPasImplCommand>("body", f.Get())));
       return f;
     },
     {"i", "body"}},
    {"if statement: each branch once",
     [] {
       auto i = Make<TPasImplIfElse>();
       i->AddElement(ElementRef<TPasElement>(NewProbe<TPasImplCommand>("then", i.Get())));
       i->AddElement(ElementRef<TPasElement>(NewProbe<TPasImplCommand>("else", i.Get())));
       return i;
     },
     {"then", "else"}},
    {"assignment: target, then value",
     [] {
       auto a = Make<TPasImplAssign>();
       a->ValueExpr.Adopt(NewProbe<TPasExpr>("value"));
       a->TargetExpr.Adopt(NewProbe<TPasExpr>("target"));
       return a;
     },
     {"target", "value"}},
    {"expression statement",
     [] {
       auto s = Make<TPasImplSimple>();
       s->StatementExpr.Adopt(NewProbe<TPasExpr>("call"));
       return s;
     },
     {"call"}},
};

TEST(OwnershipTest, OwnersReleaseWhatTheyOwnInOrder) {
  for (const OwnerCase& c : kOwners) {
    SCOPED_TRACE(c.What);
    DestroyedProbes().clear();
    ElementRef<TPasElement> owner = c.Build();
    EXPECT_TRUE(DestroyedProbes().empty());
    owner.Reset();
    EXPECT_EQ(DestroyedProbes(), c.Destroyed);
  }
}

TEST(OwnershipTest, SharedTypeLivesUntilItsLastHolderGoes) {
  DestroyedProbes().clear();
  auto* shared = NewProbe<TPasType>("Integer");
  auto first = Make<TPasVariable>("a");
  auto second = Make<TPasVariable>("b");
  first->DeclaredType.Adopt(shared);
  second->DeclaredType.Share(shared);  // the second holder's own reference
  first.Reset();
  EXPECT_TRUE(DestroyedProbes().empty());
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
  File(section.Get(), ElementRef<TPasType>(type));
  type->AcquireRef();
  section.Reset();
  EXPECT_TRUE(DestroyedProbes().empty());
  type->ReleaseRef();
  EXPECT_EQ(DestroyedProbes(), Names{"TFoo"});
}

TEST(OwnershipTest, AppendUsedUnitAddsAnUnresolvedReferenceWithoutParent) {
  ElementRef<TPasSection> section = Make<TImplementationSection>();
  section->AppendUsedUnit("Inkwell");
  section->AppendUsedUnit("Quire");
  ASSERT_EQ(section->UsedUnits.size(), 2u);
  EXPECT_TRUE(section->UsedUnits[0]->IsExactly<TPasUnresolvedTypeRef>());
  EXPECT_EQ(section->UsedUnits[0]->Name, "Inkwell");
  EXPECT_EQ(section->UsedUnits[0]->Parent, nullptr);
  EXPECT_EQ(section->UsedUnits[1]->Name, "Quire");
}

}  // namespace
