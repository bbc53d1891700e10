// The element model: the reference rule, class references, name paths, the owning module,
// package names, hint words, the base declaration text and the visitor hook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/support/declare.h"
#include "tests/frontend/tree/test_support.h"

using tree_testing::Declare;
using tree_testing::DestroyedProbes;
using tree_testing::HeldProbe;
using tree_testing::NewProbe;
using tree_testing::Probe;

namespace {

// Probes write their names to one shared list when they are destroyed, so the tests can compare
// which elements went and in what order.
class ReferenceRuleTest : public ::testing::Test {
 protected:
  // The list outlives a single test, so names left by an earlier one must go first.
  void SetUp() override { DestroyedProbes().clear(); }
};

// RefCount counts the holders beyond the first: a new element has one holder and the count 0, and
// a release at 0 destroys it.
TEST_F(ReferenceRuleTest, NewElementHasOneHolderAndOneReleaseDestroysIt) {
  auto* element = NewProbe<TPasElement>("e");
  EXPECT_EQ(element->RefCount, 0);
  element->ReleaseRef();
  EXPECT_EQ(DestroyedProbes(), std::vector<std::string>{"e"});
}

TEST_F(ReferenceRuleTest, AcquiredElementSurvivesTheFirstRelease) {
  auto* element = NewProbe<TPasType>("t");
  // With the creator there are now three holders, and so three releases follow: the count goes
  // from 2 to 1 to 0, and the third release destroys the element.
  element->AcquireRef();
  element->AcquireRef();
  EXPECT_EQ(element->RefCount, 2);
  EXPECT_EQ(element->RefCount(), 2);  // the form the engines' callers read it in
  element->ReleaseRef();
  EXPECT_EQ(element->RefCount, 1);
  element->ReleaseRef();
  EXPECT_EQ(element->RefCount, 0);
  // A count of 0 does not mean that the element is gone; one holder is still left.
  EXPECT_TRUE(DestroyedProbes().empty());
  element->ReleaseRef();
  EXPECT_EQ(DestroyedProbes(), std::vector<std::string>{"t"});
}

TEST_F(ReferenceRuleTest, ElementRefGivesItsReferenceBackOnEveryPath) {
  {
    // AdoptFresh takes over the creator's reference and adds none, so the end of the block is the
    // one release needed.
    ElementRef<TPasElement> held(AdoptFresh, NewProbe<TPasElement>("scoped"));
    EXPECT_TRUE(DestroyedProbes().empty());
  }
  EXPECT_EQ(DestroyedProbes(), std::vector<std::string>{"scoped"});

  auto* kept = NewProbe<TPasElement>("kept");
  {
    ElementRef<TPasElement> held(AdoptFresh, kept);
    // Release hands the reference back to the caller and empties the holder, which then has
    // nothing to give back at the end of the block.
    EXPECT_EQ(held.Release(), kept);
    EXPECT_EQ(held, nullptr);
  }
  // The one name is still "scoped": the second block destroyed nothing.
  EXPECT_EQ(DestroyedProbes().size(), 1u);
  // After Release the duty to give the reference back lies with the caller, so it is done by hand
  // here.
  kept->ReleaseRef();
  EXPECT_EQ(DestroyedProbes().back(), "kept");
}

TEST_F(ReferenceRuleTest, ElementRefListHandsItsItemsOverExplicitly) {
  ElementRefList<TPasElement> list;
  for (const char* name : {"a", "b", "c"}) list.Add(HeldProbe<TPasElement>(name));
  // The plain pointer is kept for the comparisons below; the reference itself goes into the list
  // with ReplaceAt.
  auto* d = NewProbe<TPasElement>("d");

  // Taking "b" closes the gap and leaves a, c. Replacing item 0 then gives d, c and returns the
  // reference to "a" instead of releasing it.
  ElementRef<TPasElement> taken = list.TakeAt(1);
  EXPECT_EQ(taken->Name, "b");
  ElementRef<TPasElement> replaced = list.ReplaceAt(0, ElementRef<TPasElement>(AdoptFresh, d));
  EXPECT_EQ(replaced->Name, "a");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], d);
  EXPECT_EQ(list[1]->Name, "c");
  EXPECT_TRUE(DestroyedProbes().empty()) << "moving items in and out gives nothing back";

  ElementRef<TPasElement> shared;
  shared.Share(d);
  // The list is the first holder and is not counted, so one shared reference makes the count 1.
  EXPECT_EQ(d->RefCount(), 1);
  // Clear gives back one reference for each item: "c" had no other holder and goes, while the
  // count of d drops from 1 to 0 and d lives on.
  list.Clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(DestroyedProbes(), std::vector<std::string>{"c"}) << "d has a second holder";
  // The order of these three lines is the order of the last three names expected below.
  shared.Reset();
  taken.Reset();
  replaced.Reset();
  EXPECT_EQ(DestroyedProbes(), (std::vector<std::string>{"c", "d", "b", "a"}));
}

#if defined(__SANITIZE_ADDRESS__)
// The second release touches freed memory, which is undefined without a checker. The test is
// therefore compiled only with AddressSanitizer, whose report it looks for.
TEST(ReferenceRuleDeathTest, AReleaseTooManyIsReported) {
  // In this style the child process runs the test program anew up to the death test, instead of
  // going on from a fork of a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TPasElement* element = ClassRef<TPasElement>->Create("x", nullptr).Release();
        element->ReleaseRef();
        element->ReleaseRef();
      },
      "heap-use-after-free");
}
#endif

// ---------------------------------------------------------------------------------------
// Class references: every class makes exactly itself and names its base.

struct ClassCase {
  // The class reference under test, compared by address with what a created element returns. Base
  // is null for the root, TPasElement.
  TPTreeElement Class;
  const char* Name;
  const char* Base;
};

// The element classes of the tree (with TPassTreeVisitor and TPasElementBase, 86 classes).
const std::vector<ClassCase> kClassTree = {
    {ClassRef<TPasElement>, "TPasElement", nullptr},
    {ClassRef<TPasModule>, "TPasModule", "TPasElement"},
    {ClassRef<TPasProgram>, "TPasProgram", "TPasModule"},
    {ClassRef<TPasExpr>, "TPasExpr", "TPasElement"},
    {ClassRef<TUnaryExpr>, "TUnaryExpr", "TPasExpr"},
    {ClassRef<TBinaryExpr>, "TBinaryExpr", "TPasExpr"},
    {ClassRef<TPrimitiveExpr>, "TPrimitiveExpr", "TPasExpr"},
    {ClassRef<TBoolConstExpr>, "TBoolConstExpr", "TPasExpr"},
    {ClassRef<TNilExpr>, "TNilExpr", "TPasExpr"},
    {ClassRef<TInheritedExpr>, "TInheritedExpr", "TPasExpr"},
    {ClassRef<TSelfExpr>, "TSelfExpr", "TPasExpr"},
    {ClassRef<TParamsExpr>, "TParamsExpr", "TPasExpr"},
    {ClassRef<TRecordValues>, "TRecordValues", "TPasExpr"},
    {ClassRef<TArrayValues>, "TArrayValues", "TPasExpr"},
    {ClassRef<TPasDeclarations>, "TPasDeclarations", "TPasElement"},
    {ClassRef<TPasSection>, "TPasSection", "TPasDeclarations"},
    {ClassRef<TInterfaceSection>, "TInterfaceSection", "TPasSection"},
    {ClassRef<TImplementationSection>, "TImplementationSection", "TPasSection"},
    {ClassRef<TProgramSection>, "TProgramSection", "TPasSection"},
    {ClassRef<TProcedureBody>, "TProcedureBody", "TPasDeclarations"},
    {ClassRef<TPasPackage>, "TPasPackage", "TPasElement"},
    {ClassRef<TPasResString>, "TPasResString", "TPasElement"},
    {ClassRef<TPasType>, "TPasType", "TPasElement"},
    {ClassRef<TPasPointerType>, "TPasPointerType", "TPasType"},
    {ClassRef<TPasAliasType>, "TPasAliasType", "TPasType"},
    {ClassRef<TPasTypeAliasType>, "TPasTypeAliasType", "TPasAliasType"},
    {ClassRef<TPasClassOfType>, "TPasClassOfType", "TPasAliasType"},
    {ClassRef<TPasRangeType>, "TPasRangeType", "TPasType"},
    {ClassRef<TPasArrayType>, "TPasArrayType", "TPasType"},
    {ClassRef<TPasFileType>, "TPasFileType", "TPasType"},
    {ClassRef<TPasEnumType>, "TPasEnumType", "TPasType"},
    {ClassRef<TPasSetType>, "TPasSetType", "TPasType"},
    {ClassRef<TPasRecordType>, "TPasRecordType", "TPasType"},
    {ClassRef<TPasClassType>, "TPasClassType", "TPasType"},
    {ClassRef<TPasProcedureType>, "TPasProcedureType", "TPasType"},
    {ClassRef<TPasFunctionType>, "TPasFunctionType", "TPasProcedureType"},
    {ClassRef<TPasUnresolvedTypeRef>, "TPasUnresolvedTypeRef", "TPasType"},
    {ClassRef<TPasTypeRef>, "TPasTypeRef", "TPasUnresolvedTypeRef"},
    {ClassRef<TPasEnumValue>, "TPasEnumValue", "TPasElement"},
    {ClassRef<TPasVariant>, "TPasVariant", "TPasElement"},
    {ClassRef<TPasArgument>, "TPasArgument", "TPasElement"},
    {ClassRef<TPasResultElement>, "TPasResultElement", "TPasElement"},
    {ClassRef<TPasVariable>, "TPasVariable", "TPasElement"},
    {ClassRef<TPasConst>, "TPasConst", "TPasVariable"},
    {ClassRef<TPasProperty>, "TPasProperty", "TPasVariable"},
    {ClassRef<TPasProcedureBase>, "TPasProcedureBase", "TPasElement"},
    {ClassRef<TPasOverloadedProc>, "TPasOverloadedProc", "TPasProcedureBase"},
    {ClassRef<TPasProcedure>, "TPasProcedure", "TPasProcedureBase"},
    {ClassRef<TPasFunction>, "TPasFunction", "TPasProcedure"},
    {ClassRef<TPasOperator>, "TPasOperator", "TPasProcedure"},
    {ClassRef<TPasConstructor>, "TPasConstructor", "TPasProcedure"},
    {ClassRef<TPasDestructor>, "TPasDestructor", "TPasProcedure"},
    {ClassRef<TPasClassProcedure>, "TPasClassProcedure", "TPasProcedure"},
    {ClassRef<TPasClassFunction>, "TPasClassFunction", "TPasProcedure"},
    {ClassRef<TPasProcedureImpl>, "TPasProcedureImpl", "TPasElement"},
    {ClassRef<TPasConstructorImpl>, "TPasConstructorImpl", "TPasProcedureImpl"},
    {ClassRef<TPasDestructorImpl>, "TPasDestructorImpl", "TPasProcedureImpl"},
    {ClassRef<TPasImplElement>, "TPasImplElement", "TPasElement"},
    {ClassRef<TPasImplBlock>, "TPasImplBlock", "TPasImplElement"},
    {ClassRef<TPasImplCommand>, "TPasImplCommand", "TPasImplElement"},
    {ClassRef<TPasImplCommands>, "TPasImplCommands", "TPasImplElement"},
    {ClassRef<TPasLabels>, "TPasLabels", "TPasImplElement"},
    {ClassRef<TPasImplLabelMark>, "TPasImplLabelMark", "TPasImplElement"},
    {ClassRef<TInitializationSection>, "TInitializationSection", "TPasImplBlock"},
    {ClassRef<TFinalizationSection>, "TFinalizationSection", "TPasImplBlock"},
    {ClassRef<TPasImplBeginBlock>, "TPasImplBeginBlock", "TPasImplBlock"},
    {ClassRef<TPasImplRepeatUntil>, "TPasImplRepeatUntil", "TPasImplBlock"},
    {ClassRef<TPasImplIfElse>, "TPasImplIfElse", "TPasImplBlock"},
    {ClassRef<TPasImplCaseOf>, "TPasImplCaseOf", "TPasImplBlock"},
    {ClassRef<TPasImplTry>, "TPasImplTry", "TPasImplBlock"},
    {ClassRef<TPasImplStatement>, "TPasImplStatement", "TPasImplBlock"},
    {ClassRef<TPasImplCaseElse>, "TPasImplCaseElse", "TPasImplBlock"},
    {ClassRef<TPasImplTryHandler>, "TPasImplTryHandler", "TPasImplBlock"},
    {ClassRef<TPasImplWhileDo>, "TPasImplWhileDo", "TPasImplStatement"},
    {ClassRef<TPasImplWithDo>, "TPasImplWithDo", "TPasImplStatement"},
    {ClassRef<TPasImplForLoop>, "TPasImplForLoop", "TPasImplStatement"},
    {ClassRef<TPasImplExceptOn>, "TPasImplExceptOn", "TPasImplStatement"},
    {ClassRef<TPasImplRaise>, "TPasImplRaise", "TPasImplStatement"},
    {ClassRef<TPasImplAssign>, "TPasImplAssign", "TPasImplStatement"},
    {ClassRef<TPasImplSimple>, "TPasImplSimple", "TPasImplStatement"},
    {ClassRef<TPasImplCaseStatement>, "TPasImplCaseStatement", "TPasImplStatement"},
    {ClassRef<TPasImplTryFinally>, "TPasImplTryFinally", "TPasImplTryHandler"},
    {ClassRef<TPasImplTryExcept>, "TPasImplTryExcept", "TPasImplTryHandler"},
    {ClassRef<TPasImplTryExceptElse>, "TPasImplTryExceptElse", "TPasImplTryHandler"},
};

// The table is checked in both directions: the reference gives its own name and that of its base,
// and an element created through it reports that same reference. A class whose information names
// the wrong base or creates another class fails under its own name.
TEST(ClassReferenceTest, EveryClassMakesExactlyItselfUnderItsBase) {
  for (const ClassCase& c : kClassTree) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Class->ClassName(), c.Name);
    if (c.Base == nullptr) {
      EXPECT_EQ(c.Class->ClassParent(), nullptr);
    } else {
      // An assertion and not an expectation, because the next line goes through this pointer.
      ASSERT_NE(c.Class->ClassParent(), nullptr) << "no base";
      EXPECT_EQ(c.Class->ClassParent()->ClassName(), c.Base);
    }

    ElementRef<TPasElement> made = c.Class->Create("N", nullptr);
    // The same reference is expected here, not just an equal name, so an element made as its base
    // class would be caught.
    EXPECT_EQ(made->ClassType(), c.Class);
    EXPECT_EQ(made->ClassName(), c.Name);
    EXPECT_TRUE(made->InheritsFrom(c.Class));
    EXPECT_TRUE(made->InheritsFrom(ClassRef<TPasElement>));
    if (c.Base != nullptr) {
      EXPECT_TRUE(made->InheritsFrom(c.Class->ClassParent()));
    }
    // The creator's reference, held by made, is the sole one; the lines after it fix the values
    // that a new element starts with.
    EXPECT_EQ(made->RefCount(), 0);
    EXPECT_EQ(made->Visibility, visDefault);
    EXPECT_TRUE(made->Hints.Empty());
    EXPECT_EQ(made->SourceLine, 0);
    // The package is the one class here that changes the name it is given: "N" is stored as "#N".
    EXPECT_EQ(made->Name, c.Class == ClassRef<TPasPackage> ? "#N" : "N");
  }
}

// A parent passed to an unresolved type reference is dropped, and so it is for TPasTypeRef, which
// descends from it. Code that walks up through Parent gets nowhere from such an element.
TEST(ClassReferenceTest, ParentIsStoredButAnUnresolvedReferenceKeepsNone) {
  // Declared first, the parent is destroyed last, after the elements that were created under it.
  ElementRef<TPasElement> parent = ClassRef<TPasModule>->Create("M", nullptr);
  ElementRef<TPasElement> type(ClassRef<TPasClassType>->Create("T", parent.Get()));
  ElementRef<TPasElement> unresolved(ClassRef<TPasUnresolvedTypeRef>->Create("U", parent.Get()));
  ElementRef<TPasElement> typeRef(ClassRef<TPasTypeRef>->Create("R", parent.Get()));
  EXPECT_EQ(type->Parent, parent.Get());
  EXPECT_EQ(unresolved->Parent, nullptr);
  EXPECT_EQ(typeRef->Parent, nullptr);
}

// Is also accepts descendants, IsExactly takes just the named class, and As raises an error where
// Is would be false.
TEST(ClassReferenceTest, ExactAndDescendantTestsAndTheTestedConversion) {
  ElementRef<TPasElement> program = ClassRef<TPasProgram>->Create("P", nullptr);
  EXPECT_TRUE(program->Is<TPasModule>());
  EXPECT_FALSE(program->IsExactly<TPasModule>());
  EXPECT_TRUE(program->IsExactly<TPasProgram>());
  EXPECT_FALSE(program->Is<TPasType>());
  EXPECT_EQ(program->As<TPasModule>(), program.Get());
  EXPECT_THROW(program->As<TPasType>(), EInvalidCast);
  // Null passes through the tested conversion without an error, but it is not an element of any
  // class. A caller of the conversion still has to check for null.
  EXPECT_EQ(ElementAs<TPasType>(nullptr), nullptr);
  EXPECT_FALSE(ElementIs<TPasElement>(nullptr));
  // The question runs from descendant to ancestor; turned round, it is false.
  EXPECT_TRUE(ClassRef<TPasProgram>->InheritsFrom(ClassRef<TPasModule>));
  EXPECT_FALSE(ClassRef<TPasModule>->InheritsFrom(ClassRef<TPasProgram>));
}

// ---------------------------------------------------------------------------------------
// Name paths and the owning module over one small tree.

class NamePathTest : public ::testing::Test {
 protected:
  // Builds the tree from the top down, since each element needs its parent when it is made:
  // package, unit, interface section, then the class and the overload groups. The program stands
  // beside it with no package above.
  void SetUp() override {
    PackageRef = NewElement<TPasPackage>("dummy", nullptr);
    Package = PackageRef.Get();
    Unit = Make<TPasModule>("Bar", Package, Package->ModuleList);
    // The section has an empty name, as the routine body below has; such levels must add no dot to
    // a path.
    Unit->InterfacePart = NewElement<TInterfaceSection>("", Unit);
    TInterfaceSection* section = Unit->InterfacePart.Get();

    Class = Declare<TPasClassType>(section, "TFoo");
    Method = Make<TPasProcedure>("Run", Class, Class->MemberList);
    // A member without a name, whose paths have to end at the class.
    Unnamed = Make<TPasVariant>("", Class, Class->MemberList);

    // An overload group in the class and one in the section.
    ClassGroup = Make<TPasOverloadedProc>("Go", Class, Class->MemberList);
    // The routine's parent is the group of the same name, so the walk upwards meets "Go" twice in
    // a row.
    ClassOverload = Make<TPasProcedure>("Go", ClassGroup, ClassGroup->OverloadList);
    Declare<TPasProcedure>(section, "Stop");
    Declare<TPasProcedure>(section, "Stop");  // the second makes the group
    // The conversion is a tested one: if the two declarations had not made a group, it would raise
    // here and not leave a wrong pointer for the tests.
    SectionGroup = section->FindMember("Stop")->As<TPasOverloadedProc>();
    // Added to the group directly, so that this routine is known to have the group as its parent.
    SectionOverload = Make<TPasFunction>("Stop", SectionGroup, SectionGroup->OverloadList);

    // A local variable in the body of the method.
    Method->RoutineBody = NewElement<TProcedureBody>("", Method);
    // The variable is declared in the body, not in the routine; the body is the container at which
    // its qualified name ends.
    Local = Declare<TPasVariable>(Method->RoutineBody.Get(), "x");

    ProgramRef = NewElement<TPasProgram>("Prog", nullptr);
    Program = ProgramRef.Get();
    // The variable of the program goes into an implementation section, so its path too crosses a
    // level without a name.
    Program->ImplementationPart = NewElement<TImplementationSection>("", Program);
    ProgramVar = Declare<TPasVariable>(Program->ImplementationPart.Get(), "v");

    LooseRef = NewElement<TPasVariable>("loose", nullptr);
    Loose = LooseRef.Get();
    // The package is this variable's parent but does not hold it in a list; UnderPackageRef keeps
    // it alive. No module lies between the two.
    UnderPackageRef = NewElement<TPasVariable>("up", Package);
    UnderPackage = UnderPackageRef.Get();
  }

  // A new element of class T, filed in the holder's list.
  template <typename T, typename Item>
  static T* Make(const std::string& name, TPasElement* parent, ElementRefList<Item>& holder) {
    ElementRef<T> made = NewElement<T>(name, parent);
    // Read before the move, because made is empty once the list has the reference. The pointer
    // returned owns nothing and is valid while the list keeps the element.
    T* element = made.Get();
    holder.Add(std::move(made));
    return element;
  }

  // These four references own all that SetUp builds. Members are destroyed in reverse order, so
  // the variable under the package goes before the package that it names as its parent.
  ElementRef<TPasPackage> PackageRef;
  ElementRef<TPasProgram> ProgramRef;
  ElementRef<TPasVariable> LooseRef;
  ElementRef<TPasVariable> UnderPackageRef;
  // From here on the pointers own nothing; they point into the trees held by the references above.
  TPasPackage* Package;
  TPasModule* Unit;
  TPasClassType* Class;
  TPasProcedure* Method;
  TPasVariant* Unnamed;
  TPasOverloadedProc* ClassGroup;
  TPasProcedure* ClassOverload;
  TPasOverloadedProc* SectionGroup;
  TPasFunction* SectionOverload;
  TPasVariable* Local;
  TPasProgram* Program;
  TPasVariable* ProgramVar;
  TPasVariable* Loose;
  TPasVariable* UnderPackage;
};

// The qualified name stops below the nearest declarations container, while the root path goes on
// to the top. For the local variable the first is "x"; the second collects x, Run, TFoo, Bar and
// #dummy and passes over the body and the section, which have no names. A routine in a group of
// its own name gives that name once.
TEST_F(NamePathTest, QualifiedAndRootPathNames) {
  struct Case {
    const char* What;
    TPasElement* Element;
    std::string Qualified;
    std::string Root;
  };
  const std::vector<Case> cases = {
      {"package", Package, "#dummy", "#dummy"},
      // A package is no declarations container: the walk from a module goes on into it.
      {"unit", Unit, "#dummy.Bar", "#dummy.Bar"},
      {"section", Unit->InterfacePart.Get(), "#dummy.Bar", "#dummy.Bar"},
      {"class", Class, "TFoo", "#dummy.Bar.TFoo"},
      {"method", Method, "TFoo.Run", "#dummy.Bar.TFoo.Run"},
      {"unnamed member", Unnamed, "TFoo", "#dummy.Bar.TFoo"},
      {"class overload group", ClassGroup, "TFoo.Go", "#dummy.Bar.TFoo.Go"},
      {"routine in a class group", ClassOverload, "TFoo.Go", "#dummy.Bar.TFoo.Go"},
      {"routine in a section group", SectionOverload, "Stop", "#dummy.Bar.Stop"},
      {"local of a routine body", Local, "x", "#dummy.Bar.TFoo.Run.x"},
      {"program variable", ProgramVar, "v", "Prog.v"},
      {"loose", Loose, "loose", "loose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Element->QualifiedName(), c.Qualified);
    EXPECT_EQ(c.Element->RootPathName(), c.Root);
  }
}

// The walk starts at the element itself, so a unit is its own module. The program, a module by
// class but without a package here, gives null, and so does its variable. The variable under the
// package gives null because no module is met on the way up.
TEST_F(NamePathTest, OwningModule) {
  struct Case {
    const char* What;
    TPasElement* Element;
    TPasModule* Expected;
  };
  const std::vector<Case> cases = {
      {"package", Package, nullptr},
      {"unit", Unit, Unit},
      {"section", Unit->InterfacePart.Get(), Unit},
      {"method", Method, Unit},
      {"local", Local, Unit},
      {"program", Program, nullptr},
      {"program variable", ProgramVar, nullptr},
      {"loose", Loose, nullptr},
      {"under the package", UnderPackage, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Element->OwningModule(), c.Expected);
  }
}

TEST(PackageTest, NameGetsOneLeadingHash) {
  // Just the first character decides: "a#" gets a hash in front although it ends with one, and
  // "##" stays as it is. The empty name stays empty and does not become a lone hash.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"dummy", "#dummy"}, {"#x", "#x"}, {"", ""}, {"##", "##"}, {"a#", "#a#"}};
  for (const auto& [given, stored] : cases) {
    SCOPED_TRACE(given);
    ElementRef<TPasElement> package = ClassRef<TPasPackage>->Create(given, nullptr);
    EXPECT_EQ(package->Name, stored);
  }
}

// The order of the words comes from the hints' values, not from the order in which they are
// listed: platform before deprecated still gives "deprecated; platform;".
TEST(HintWordsTest, AppendsEachHintInValueOrder) {
  struct Case {
    TPasMemberHints Hints;
    // Decides what precedes the first word: "; " when true, a single blank when false. Each word
    // is followed by a semicolon in both forms, and an empty set adds nothing, not even the
    // separator.
    bool Semicolon;
    std::string Expected;
  };
  const std::vector<Case> cases = {
      {{hDeprecated, hPlatform}, true, "X; deprecated; platform;"},
      {{hPlatform, hDeprecated}, false, "X deprecated; platform;"},
      {{}, true, "X"},
      {{}, false, "X"},
      {{hUnimplemented, hExperimental, hLibrary}, false,
       "X library; experimental; unimplemented;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    ElementRef<TPasElement> element = ClassRef<TPasVariable>->Create("v", nullptr);
    element->Hints = c.Hints;
    // The text is not empty beforehand, because the words are appended to what it holds.
    std::string text = "X";
    element->AppendHintWords(c.Semicolon, text);
    EXPECT_EQ(text, c.Expected);
  }
}

TEST(DeclarationTextTest, BaseTextIsTheNameOnlyWithTheFullFlag) {
  ElementRef<TPasElement> element = ClassRef<TPasElement>->Create("X", nullptr);
  EXPECT_EQ(element->DeclarationText(true), "X");
  EXPECT_EQ(element->DeclarationText(false), "");
}

// Notes the elements handed to it in the order of the calls. It keeps plain pointers, so they mean
// something only while the elements live.
class RecordingVisitor : public TPassTreeVisitor {
 public:
  void HandleElement(TPasElement* element) override { Seen.push_back(element); }
  std::vector<TPasElement*> Seen;
};

// Overrides nothing but the destructor, so that a call of OfferToVisitor on it reaches the base
// class's own version.
class BareElementBase : public TPasElementBase {
 public:
  ~BareElementBase() override = default;
};

TEST(VisitorTest, ElementOffersItselfAndNotItsChildren) {
  ElementRef<TPasClassType> type = NewElement<TPasClassType>("T", nullptr);
  // With a member in the class, a visit that went on to the children would leave two entries in
  // the list.
  type->MemberList.Add(ClassRef<TPasVariable>->Create("f", type.Get()));
  RecordingVisitor visitor;
  type->OfferToVisitor(&visitor);
  EXPECT_EQ(visitor.Seen, std::vector<TPasElement*>{type.Get()});

  // The visitor's own base class can be used as it is: it accepts the element and does nothing
  // that raises.
  TPassTreeVisitor plain;
  EXPECT_NO_THROW(type->OfferToVisitor(&plain));
}

TEST(VisitorTest, BaseClassOfferIsAbstract) {
  BareElementBase base;
  RecordingVisitor visitor;
  // A class that does not supply this method still compiles, and the lack shows as an error when
  // the method is called.
  EXPECT_THROW(base.OfferToVisitor(&visitor), EAbstractError);
}

}  // namespace
