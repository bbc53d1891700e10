// The tree container: the abstract base, the plain maker, the function-type maker, the typed
// makers, and a whole tree built through a container and released without a leak or a
// double release.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/support/declare.h"
#include "tests/frontend/tree/test_support.h"

using tree_testing::Borrowed;
using tree_testing::DestroyedProbes;
using tree_testing::NewProbe;
using tree_testing::TTestContainer;

namespace {

// Drives tree containers through their maker and lookup calls and checks what comes back: class,
// parent, visibility, source position and reference count. Small container subclasses override
// MakeElement to force failures, because the function-type maker and the typed makers both go
// through that one virtual call. The WholeTreeTest fixture then builds a package top down, moving
// each finished part into its owner and keeping raw pointers for later checks. Its known types are
// shared between the test and the tree, so the test must drop its own references before releasing
// the package shows who held them last.
class BareContainer : public TPasTreeContainer {};

TEST(TreeContainerTest, BaseClassOperations) {
  BareContainer container;
  EXPECT_EQ(container.OwnerPackage, nullptr);
  EXPECT_FALSE(container.StopAtImplementation);
  EXPECT_THROW(container.MakeElement(ClassRef<TPasType>, "T", nullptr, visPublic, "", 0),
               EAbstractError);
  EXPECT_THROW(container.MakeElementPlain(ClassRef<TPasType>, "T", nullptr, "", 0),
               EAbstractError);
  EXPECT_THROW(container.LookupElement("T"), EAbstractError);
  // Unlike the makers and LookupElement, the module lookup has a working default: the base class
  // answers null, so a container without other units need not override it.
  EXPECT_EQ(container.LookupModule("Inkwell"), nullptr);
  // MakeFunctionType is implemented in the base, but it creates its elements through MakeElement,
  // so the abstract error surfaces from there.
  EXPECT_THROW(container.MakeFunctionType("F", "Result", nullptr, false, "", 0), EAbstractError);
}

TEST(TreeContainerTest, MakesExactlyTheClassItIsHanded) {
  const std::vector<TPTreeElement> classes = {
      ClassRef<TPasModule>,   ClassRef<TPasProgram>,          ClassRef<TInterfaceSection>,
      ClassRef<TPasClassType>, ClassRef<TPasUnresolvedTypeRef>, ClassRef<TPasConstructor>,
      ClassRef<TPasLabels>,   ClassRef<TInitializationSection>};
  TTestContainer container;
  for (TPTreeElement cls : classes) {
    SCOPED_TRACE(std::string(cls->ClassName()));
    ElementRef<TPasElement> made =
        container.MakeElement(cls, "N", nullptr, visProtected, "unit.pas", 12);
    EXPECT_EQ(made->ClassType(), cls);
    EXPECT_EQ(made->Visibility, visProtected);
    EXPECT_EQ(made->SourceFile, "unit.pas");
    EXPECT_EQ(made->SourceLine, 12);
    // RefCount counts the references beyond the first. An element held only by `made` therefore
    // reads 0, and a maker that kept an extra reference would make it read 1.
    EXPECT_EQ(made->RefCount(), 0);
  }
  ElementRef<TPasElement> plain =
      container.MakeElementPlain(ClassRef<TPasVariable>, "v", nullptr, "unit.pas", 3);
  // The plain maker takes no visibility argument, so the element has to come out with visDefault.
  EXPECT_EQ(plain->Visibility, visDefault);
  EXPECT_EQ(plain->SourceLine, 3);
}

TEST(TreeContainerTest, FunctionTypeResultHangsUnderTypeOrRoutine) {
  for (bool underParent : {false, true}) {
    SCOPED_TRACE(underParent ? "under the routine" : "under the type");
    TTestContainer container;
    ElementRef<TPasFunction> routine =
        container.MakeElementPlainOf<TPasFunction>("Count", nullptr, "u.pas", 7);
    // Forgets the record of the routine itself, so that Made[0] and Made[1] below are the two
    // elements made by MakeFunctionType.
    container.Made.clear();

    ElementRef<TPasFunctionType> made =
        container.MakeFunctionType("", "Result", routine.Get(), underParent, "u.pas", 8);
    // The raw pointer is taken before the move on the next line empties `made`; the routine then
    // owns the type and keeps the pointer valid.
    TPasFunctionType* type = made.Get();
    routine->Signature = std::move(made);

    EXPECT_EQ(type->Parent, routine.Get());
    ASSERT_NE(type->ResultDecl, nullptr);
    EXPECT_EQ(type->ResultDecl->Name, "Result");
    // With underParent true the result's parent is the routine "Count"; with false it is the
    // function type. The type itself hangs under the routine in both runs.
    EXPECT_EQ(type->ResultDecl->Parent,
              underParent ? static_cast<TPasElement*>(routine.Get()) : type);
    EXPECT_EQ(type->RefCount(), 0);
    EXPECT_EQ(type->ResultDecl->RefCount(), 0);
    ASSERT_EQ(container.Made.size(), 2u);
    EXPECT_EQ(container.Made[0].ClassName, "TPasFunctionType");
    EXPECT_EQ(container.Made[1].ClassName, "TPasResultElement");
    EXPECT_EQ(container.Made[1].Visibility, visDefault);
    EXPECT_EQ(type->ResultDecl->SourceLine, 8);
  }
}

// Makes the function type, then fails on the result element.
class FailingResultContainer : public TTestContainer {
 public:
  ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                      TPasElement* parent, TPasMemberVisibility visibility,
                                      const std::string& sourceFileName,
                                      int32_t sourceLine) override {
    // Throws before delegating, so the base container never makes or holds a result element. By
    // then the function type exists, which is the state the cleanup has to handle.
    if (elementClass == ClassRef<TPasResultElement>) throw EOutOfMemory();
    return TTestContainer::MakeElement(elementClass, name, parent, visibility, sourceFileName,
                                       sourceLine);
  }
};

TEST(TreeContainerTest, FailedResultGivesTheFunctionTypeBack) {
  FailingResultContainer container;
  // Makes the container keep its own reference to what it makes. Without it the function type
  // would be gone after the throw and there would be no count to read.
  container.HoldMade = true;
  EXPECT_THROW(container.MakeFunctionType("F", "Result", nullptr, false, "", 0), EOutOfMemory);
  ASSERT_EQ(container.Held.size(), 1u);
  EXPECT_EQ(container.Held[0]->RefCount(), 0);  // only the container's own reference is left
}

// Answers every request with a variable.
class WrongClassContainer : public TTestContainer {
 public:
  ElementRef<TPasElement> MakeElement(TPTreeElement, const std::string& name, TPasElement* parent,
                                      TPasMemberVisibility visibility,
                                      const std::string& sourceFileName,
                                      int32_t sourceLine) override {
    return TTestContainer::MakeElement(ClassRef<TPasVariable>, name, parent, visibility,
                                       sourceFileName, sourceLine);
  }
};

TEST(TreeContainerTest, TypedMakerRefusesAnotherClass) {
  WrongClassContainer container;
  container.HoldMade = true;
  // The typed maker asks for a TPasConst and gets a TPasVariable, so its checked cast throws. It
  // must let go of the element on the way out, which the count of 0 below confirms.
  EXPECT_THROW(container.MakeElementPlainOf<TPasConst>("c", nullptr, "", 0), EInvalidCast);
  ASSERT_EQ(container.Held.size(), 1u);
  EXPECT_EQ(container.Held[0]->RefCount(), 0);
}

// A package with a unit, its sections, a class with members, routines with arguments, a
// constant with an expression and blocks of statements, built as the parser builds it.
class WholeTreeTest : public ::testing::Test {
 protected:
  // Each call advances Line first, so the elements made here carry increasing source lines,
  // starting at 1.
  template <typename T>
  ElementRef<T> Make(const std::string& name, TPasElement* parent,
                     TPasMemberVisibility visibility = visDefault) {
    return Container.MakeElementOf<T>(name, parent, visibility, "bar.pas", ++Line);
  }

  // A type name as the parser resolves it: a found type gets a reference for its new
  // holder, an unknown name becomes an unresolved reference.
  ElementRef<TPasType> TypeNamed(const std::string& name) {
    // Both branches leave the caller with a reference of its own. Share adds one to the known
    // type, while a fresh unresolved reference has no parent and no other holder.
    ElementRef<TPasType> type;
    if (TPasElement* found = Container.LookupElement(name))
      type.Share(found->As<TPasType>());
    else
      type = Make<TPasUnresolvedTypeRef>(name, nullptr);
    return type;
  }

  static ElementRef<TPasExpr> Value(TPasElement* parent, TPasExprKind kind, const char* text) {
    return TPrimitiveExpr::CreateValue(parent, kind, text);
  }

  void SetUp() override {
    // The list of destroyed probes outlives a single test, so names left by an earlier one would
    // spoil the comparison.
    DestroyedProbes().clear();
    for (const char* name : {"Integer", "TObject", "IBar"})
      Container.Known[name] = NewProbe<TPasType>(name);
  }

  // The test's own references to the known types go; the tree holds them from now on.
  void DropKnownTypes() {
    // Known stores raw pointers, each standing for one reference owned by the test. The map is
    // cleared right after the release because a type with no holder in the tree is destroyed here
    // and its entry would dangle.
    for (auto& [name, type] : Container.Known) type->ReleaseRef();
    Container.Known.clear();
  }

  void Build() {
    Package = Container.MakeElementPlainOf<TPasPackage>("dummy", nullptr, "", 0);
    Container.OwnerPackage = Package.Get();

    auto unit = Make<TPasModule>("Bar", Container.OwnerPackage);
    // Copied from the element and not written as "dummy", because the package's stored name
    // carries a leading "#", as the test of names expects.
    unit->OwnerPackageName = Package->Name;

    // interface: uses Inkwell; type TFoo = class(TObject, IBar) ... end;
    unit->InterfacePart = Make<TInterfaceSection>("", unit.Get());
    TInterfaceSection* intf = unit->InterfacePart.Get();
    if (TPasModule* used = Container.LookupModule("Inkwell")) {
      ElementRef<TPasElement> held;
      held.Share(used);
      intf->UsedUnits.Add(std::move(held));
    } else {
      intf->UsedUnits.Add(Make<TPasUnresolvedTypeRef>("Inkwell", intf));
    }

    auto foo = Make<TPasClassType>("TFoo", intf);
    // Foo is borrowed: taken before `foo` is moved into the section, and valid for as long as the
    // package keeps the tree alive.
    Foo = foo.Get();
    Foo->StructKind = okClass;
    Foo->Ancestor = TypeNamed("TObject");
    Foo->ImplementedInterfaces.Add(TypeNamed("IBar"));
    // IBaz is not among the names registered in SetUp, so this entry becomes an unresolved
    // reference, while TObject and IBar share the known types.
    Foo->ImplementedInterfaces.Add(TypeNamed("IBaz"));
    tree_testing::File(intf, std::move(foo));

    auto field = Make<TPasVariable>("FCount", Foo, visPrivate);
    field->DeclaredType = TypeNamed("Integer");
    Foo->MemberList.Add(std::move(field));

    auto run = Make<TPasProcedure>("Run", Foo, visPublic);
    Run = run.Get();
    Run->IncludeModifier(pmVirtual);
    // The signature has to be in place before the argument is made, since the argument takes it as
    // its parent.
    Run->Signature = Make<TPasProcedureType>("", Run);
    auto arg = Make<TPasArgument>("Times", Run->Signature.Get());
    arg->AccessKind = argConst;
    arg->DeclaredType = TypeNamed("Integer");
    Run->Signature->ArgumentList.Add(std::move(arg));
    Foo->MemberList.Add(std::move(run));

    auto count = Make<TPasFunction>("Count", Foo, visPublic);
    // Passing true puts the result element under the function and not under its type.
    ElementRef<TPasFunctionType> countType =
        Container.MakeFunctionType("", "Result", count.Get(), true, "bar.pas", ++Line);
    countType->ResultDecl->ValueType = TypeNamed("Integer");
    count->Signature = std::move(countType);
    Foo->MemberList.Add(std::move(count));

    auto items = Make<TPasProperty>("Items", Foo, visPublic);
    items->IndexArguments.Add(Make<TPasArgument>("Index", items.Get()));
    items->DeclaredType = TypeNamed("Integer");
    items->ReaderName = "GetItem";
    Foo->MemberList.Add(std::move(items));

    // const Limit = 2 * (Base + 1);
    auto limit = Make<TPasConst>("Limit", intf);
    TPasConst* l = limit.Get();
    // The grouping lies only in the nesting: the sum is the right operand of the product. The text
    // "2 * (Base + 1)" therefore needs DeclarationText to supply the parentheses.
    l->ValueExpr = TBinaryExpr::CreateBinary(
        l, Value(l, pekNumber, "2"),
        TBinaryExpr::CreateBinary(l, Value(l, pekIdent, "Base"), Value(l, pekNumber, "1"),
                                  eopAdd),
        eopMultiply);
    Limit = tree_testing::File(intf, std::move(limit));

    // implementation: procedure TFoo.Run(...); var i: Integer; begin ... end;
    unit->ImplementationPart = Make<TImplementationSection>("", unit.Get());
    TImplementationSection* impl = unit->ImplementationPart.Get();
    auto runImpl = Make<TPasProcedure>("TFoo.Run", impl);
    runImpl->Signature = Make<TPasProcedureType>("", runImpl.Get());
    runImpl->RoutineBody = Make<TProcedureBody>("", runImpl.Get());
    TProcedureBody* body = runImpl->RoutineBody.Get();
    auto local = Make<TPasVariable>("i", body);
    local->DeclaredType = TypeNamed("Integer");
    tree_testing::File(body, std::move(local));
    body->StatementBlock = Make<TPasImplBeginBlock>("", body);
    TPasImplBeginBlock* block = body->StatementBlock.Get();
    // The New... calls return borrowed pointers to statements that their parent block already
    // owns, so nothing here has to be moved or released.
    TPasImplForLoop* loop = block->NewForLoop("i", "1", "Times", false);
    TPasImplIfElse* test = loop->NewBeginBlock()->NewIfElse("i > 2");
    test->NewSimple(Value(nullptr, pekIdent, "Beep"));
    test->NewAssign(Value(nullptr, pekIdent, "FCount"), Value(nullptr, pekNumber, "0"));
    TPasImplTry* guard = block->NewTry();
    guard->NewCommand("Work");
    guard->NewFinallyPart()->NewCommand("Done");
    // Keeps the filed routine's address, to show below that grouping moves this same object and
    // does not copy it.
    TPasProcedure* first = tree_testing::File(impl, std::move(runImpl));

    // A second routine of the same name: the first moves into an overload group, which
    // takes its place in the section's lists.
    auto second = Make<TPasProcedure>("TFoo.Run", impl);
    second->Signature = Make<TPasProcedureType>("", second.Get());
    tree_testing::File(impl, std::move(second));
    auto* g = impl->AllMembers().back()->As<TPasOverloadedProc>();
    EXPECT_EQ(impl->RoutineMembers().back(), g);
    EXPECT_EQ(g->OverloadList[0], first);

    // initialization: FooCount := 0;
    unit->InitializationPart = Make<TInitializationSection>("", unit.Get());
    unit->InitializationPart->NewAssign(Value(nullptr, pekIdent, "FooCount"),
                                        Value(nullptr, pekNumber, "0"));
    // The unit is handed over last, since the steps above reach it through `unit`, which the move
    // leaves empty.
    Package->ModuleList.Add(std::move(unit));
  }

  TTestContainer Container;
  int32_t Line = 0;
  // Declared after Container, so a test that ends early still releases the tree before the
  // container is destroyed. Foo, Run and Limit below own nothing and dangle once Package is reset.
  ElementRef<TPasPackage> Package;
  TPasClassType* Foo = nullptr;
  TPasProcedure* Run = nullptr;
  TPasConst* Limit = nullptr;
};

TEST_F(WholeTreeTest, NamesAndTextsOfTheBuiltTree) {
  Build();
  EXPECT_EQ(Run->QualifiedName(), "TFoo.Run");
  // The path climbs from Run through TFoo, the interface section, Bar and the package. The
  // section's name is empty and adds no part, so no double dot appears.
  EXPECT_EQ(Run->RootPathName(), "#dummy.Bar.TFoo.Run");
  ASSERT_NE(Run->OwningModule(), nullptr);
  EXPECT_EQ(Run->OwningModule()->Name, "Bar");
  EXPECT_EQ(Run->OwningModule()->OwnerPackageName, "#dummy");
  EXPECT_EQ(Foo->KindDescription(), "class");
  EXPECT_EQ(Foo->Ancestor.Get(), Container.Known["TObject"]);
  EXPECT_TRUE(Foo->ImplementedInterfaces[1]->IsExactly<TPasUnresolvedTypeRef>());
  EXPECT_EQ(Limit->ValueExpr->DeclarationText(true), "2 * (Base + 1)");
  // Five holders of Integer in the tree, and the test's own reference.
  EXPECT_EQ(Container.Known["Integer"]->RefCount(), 5);
  // Has to follow the checks that read Known, because it empties the map.
  DropKnownTypes();
  Package.Reset();
}

TEST_F(WholeTreeTest, ReleasingThePackageReleasesEveryElementOnce) {
  Build();
  DropKnownTypes();
  // Nothing may be destroyed yet: the tree must hold its own reference to each of the three types,
  // and not lean on the one just dropped.
  EXPECT_TRUE(DestroyedProbes().empty());
  // The shared types go with their last holder in the tree; every other element is checked
  // by the sanitizer build (a leak, or a second release of a destroyed element).
  Package.Reset();
  std::vector<std::string> destroyed = DestroyedProbes();
  // Sorting makes the check independent of teardown order. "IBar" comes before "Integer" because
  // capital B sorts before lowercase n, and a type destroyed twice would show up as a repeated
  // name.
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(destroyed, (std::vector<std::string>{"IBar", "Integer", "TObject"}));
}

}  // namespace
