// TQuilletEngine: its element factory, the element and module lookups' search orders, the
// own package and the release of the packages it knows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classchart/quillet_engine.h"
#include "engine_test_support.h"

namespace {

using engine_testing::SourceBuilder;

// Declares an element whose source line tells it apart from others of the same name.
template <typename T>
T* Declare(TQuilletEngine& engine, SourceBuilder& source, const std::string& name, int line) {
  ElementRef<T> element = engine.MakeElementPlainOf<T>(name, source.Declarations(), "test.pp", line);
  T* declared = element.Get();
  source.DeclareOther(std::move(element));
  return declared;
}

// The factory makes a unit, a class and a program in turn. LastModule goes from null to the unit,
// stays there when the class is made, and moves on to the program.
TEST(QuilletEngineTest, MakeElementStoresVisibilityAndPositionAndFollowsModules) {
  TQuilletEngine engine;
  EXPECT_TRUE(engine.StopAtImplementation);
  EXPECT_EQ(engine.OwnerPackage, nullptr);
  EXPECT_EQ(engine.LastModule, nullptr);

  ElementRef<TPasElement> unitRef =
      engine.MakeElement(&TPasModule::ClassInfo, "Shapes", nullptr, visDefault, "shapes.pp", 1);
  TPasElement* unit = unitRef.Get();
  EXPECT_EQ(engine.LastModule, unit);
  ElementRef<TPasElement> cls =
      engine.MakeElement(&TPasClassType::ClassInfo, "TShape", unit, visPublished, "shapes.pp", 12);
  EXPECT_TRUE(cls->IsExactly<TPasClassType>());
  EXPECT_EQ(cls->Name, "TShape");
  EXPECT_EQ(cls->Parent, unit);
  EXPECT_EQ(cls->Visibility, visPublished);
  EXPECT_EQ(cls->SourceFile, "shapes.pp");
  EXPECT_EQ(cls->SourceLine, 12);
  // cls itself holds the element here, so a count of 0 stands for one holder, and a reference kept
  // by the engine would show as 1.
  EXPECT_EQ(cls->RefCount(), 0) << "the engine keeps no reference";
  EXPECT_EQ(engine.LastModule, unit) << "only modules become the current module";

  ElementRef<TPasElement> program =
      engine.MakeElement(&TPasProgram::ClassInfo, "Demo", nullptr, visDefault, "demo.pp", 1);
  EXPECT_TRUE(program->IsExactly<TPasProgram>());
  EXPECT_EQ(engine.LastModule, program.Get());

  cls.Reset();
  unitRef.Reset();
  program.Reset();
}

// Line numbers tell where a hit came from: 1 to 4 lie in Main, 11 in UnitA, 21 and 22 in UnitB, 31
// and 32 in UnitC. A repeated name therefore shows which unit the search reached first.
TEST(QuilletEngineTest, LookupElementSearchesTheCurrentInterfaceThenUsedUnitsFromTheLast) {
  TQuilletEngine engine;
  engine.OpenOwnPackage("test");
  SourceBuilder unitC(engine, "UnitC");
  Declare<TPasClassType>(engine, unitC, "TBaz", 31);
  Declare<TPasClassType>(engine, unitC, "TQux", 32);
  SourceBuilder unitA(engine, "UnitA");
  Declare<TPasClassType>(engine, unitA, "TBar", 11);
  SourceBuilder unitB(engine, "UnitB");
  unitB.UseUnit("UnitC");
  Declare<TPasClassType>(engine, unitB, "TBar", 21);
  Declare<TPasClassType>(engine, unitB, "TBaz", 22);

  // Main is built last because the lookup starts from LastModule, which each new module replaces.
  SourceBuilder main(engine, "Main");
  main.UseUnit("UnitA");
  main.UseUnit("UnitB");
  main.UseUnit("Ghost");  // not found: a placeholder, which has nothing to search
  Declare<TPasClassType>(engine, main, "TFoo", 1);
  Declare<TPasClassType>(engine, main, "TFOO", 2);
  Declare<TPasConst>(engine, main, "CMax", 3);
  // Declarations outside the interface are not searched.
  TPasModule* mainModule = main.Module();
  mainModule->ImplementationPart =
      engine.MakeElementPlainOf<TImplementationSection>("", mainModule, "main.pp", 0);
  tree_testing::File(mainModule->ImplementationPart.Get(),
                     engine.MakeElementPlainOf<TPasClassType>("TImpl", mainModule->ImplementationPart.Get(),
                                                              "main.pp", 4));
  ASSERT_EQ(engine.LastModule, mainModule);
  ASSERT_EQ(static_cast<TPasSection*>(main.Declarations())->UsedUnits.size(), 3u);

  struct Case {
    std::string Name;
    int ExpectedLine;  // 0: nothing found
  };
  const std::vector<Case> cases = {
      {"TFoo", 1},  {"tfoo", 1},  {"TFOO", 1},   {"CMax", 3},  {"TBar", 21},
      {"tbar", 21}, {"TBaz", 22}, {"TQux", 0},   {"TImpl", 0}, {"Ghost", 0},
      {"Main", 0},  {"UnitA", 0}, {"", 0},       {"TFo", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name \"" + c.Name + "\"");
    TPasElement* found = engine.LookupElement(c.Name);
    if (c.ExpectedLine == 0) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->SourceLine, c.ExpectedLine);
      EXPECT_EQ(found->RefCount(), 0) << "the lookup adds no reference";
    }
  }

  // Only used units of exactly class TPasModule are searched.
  SourceBuilder other(engine, "Other", /*program=*/true);
  // The program gets an interface section with a class in it by hand, so a missing interface
  // cannot be what hides TProg.
  auto* program = static_cast<TPasProgram*>(other.Module());
  program->InterfacePart = engine.MakeElementPlainOf<TInterfaceSection>("", program, "", 0);
  tree_testing::File(program->InterfacePart.Get(),
                     engine.MakeElementPlainOf<TPasClassType>("TProg", program->InterfacePart.Get(), "", 41));
  ElementRef<TPasElement> used;
  used.Share(program);
  // Added at the end, the program comes first in the backward search, and TBar must still be found
  // behind it in UnitB.
  static_cast<TPasSection*>(main.Declarations())->UsedUnits.Add(std::move(used));
  // Making Other moved LastModule to the program; without this reset the lookups below would start
  // there instead of in Main.
  engine.LastModule = mainModule;
  EXPECT_EQ(engine.LookupElement("TProg"), nullptr);
  EXPECT_EQ(engine.LookupElement("TBar")->SourceLine, 21);
}

TEST(QuilletEngineTest, LookupElementFindsNothingWithoutAnInterface) {
  TQuilletEngine engine;
  EXPECT_EQ(engine.LookupElement("TFoo"), nullptr) << "no module yet";
  engine.OpenOwnPackage("test");
  SourceBuilder unit(engine, "Shapes");
  Declare<TPasClassType>(engine, unit, "TFoo", 1);
  // This hit shows that TFoo can be found before the program takes over, so the null below comes
  // from the change of current module.
  EXPECT_NE(engine.LookupElement("TFoo"), nullptr);
  SourceBuilder program(engine, "Demo", /*program=*/true);
  Declare<TPasClassType>(engine, program, "TFoo", 2);
  EXPECT_EQ(engine.LastModule, program.Module());
  EXPECT_EQ(engine.LookupElement("TFoo"), nullptr) << "a program has no interface";
}

// The package's list takes the reference, and the returned pointer owns nothing. Making the module
// also moves engine.LastModule to it, which the reference counts checked below depend on.
TPasModule* AddModule(TQuilletEngine& engine, TPasPackage* package, const std::string& name, int line) {
  ElementRef<TPasModule> module = engine.MakeElementPlainOf<TPasModule>(name, package, "", line);
  TPasModule* added = module.Get();
  package->ModuleList.Add(std::move(module));
  return added;
}

TPasPackage* AddPackage(TQuilletEngine& engine, const std::string& name) {
  ElementRef<TPasPackage> package = engine.MakeElementPlainOf<TPasPackage>(name, nullptr, "", 0);
  TPasPackage* added = package.Get();
  engine.PackageList.Add(std::move(package));
  return added;
}

// The hundreds of a line number name the package: 1 for the own one, 2 for p1, 3 for p2. Shared is
// in all three: the own package gives 100, and without it p2 gives 301 ahead of p1's 200, in spite
// of the spelling SHARED.
TEST(QuilletEngineTest, LookupModuleSearchesTheOwnPackageThenThePackagesFromTheLast) {
  struct Case {
    std::string Name;
    int WithOwnPackage;     // expected module's line, 0 for none
    int WithoutOwnPackage;
  };
  const std::vector<Case> cases = {
      {"Shared", 100, 301}, {"shared", 100, 301}, {"Old", 300, 300},
      {"OnlyP1", 202, 202}, {"OwnOnly", 101, 0},  {"Missing", 0, 0},
  };
  for (bool ownPackage : {true, false}) {
    SCOPED_TRACE(ownPackage ? "with own package" : "without own package");
    TQuilletEngine engine;
    TPasPackage* p1 = AddPackage(engine, "p1");
    AddModule(engine, p1, "Shared", 200);
    AddModule(engine, p1, "Old", 201);
    AddModule(engine, p1, "OnlyP1", 202);
    // The own package is opened between p1 and p2, so a plain walk from the last package would
    // reach p2 first and give 301 for Shared instead of 100.
    if (ownPackage) {
      engine.OpenOwnPackage("own");
      AddModule(engine, engine.OwnerPackage, "Shared", 100);
      AddModule(engine, engine.OwnerPackage, "OwnOnly", 101);
    }
    TPasPackage* p2 = AddPackage(engine, "p2");
    AddModule(engine, p2, "Old", 300);
    AddModule(engine, p2, "SHARED", 301);
    for (const Case& c : cases) {
      SCOPED_TRACE("module \"" + c.Name + "\"");
      const int expected = ownPackage ? c.WithOwnPackage : c.WithoutOwnPackage;
      TPasModule* found = engine.LookupModule(c.Name);
      if (expected == 0) {
        EXPECT_EQ(found, nullptr);
      } else {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->SourceLine, expected);
        // The lookup adds no reference; the engine holds one to the latest module it made.
        EXPECT_EQ(found->RefCount(), found == engine.LastModule ? 1 : 0);
      }
    }
  }
}

TEST(QuilletEngineTest, OpenOwnPackageMakesTheHashNamedPackageAndFindsItsDocNode) {
  {
    TQuilletEngine engine;
    engine.OpenOwnPackage("rtl");
    ASSERT_NE(engine.OwnerPackage, nullptr);
    EXPECT_EQ(engine.OwnerPackage->Name, "#rtl");
    EXPECT_EQ(engine.OwnerPackage->Parent, nullptr);
    ASSERT_EQ(engine.PackageList.size(), 1u);
    EXPECT_EQ(engine.PackageList[0], engine.OwnerPackage);
    EXPECT_EQ(engine.PackageDocEntry, nullptr) << "no description loaded";
  }
  {
    TQuilletEngine engine;
    TDocNode* node = engine.DocTreeRoot->EnsurePath("#RTL");
    engine.OpenOwnPackage("rtl");
    EXPECT_EQ(engine.PackageDocEntry, node);
    // A new node starts at 0, so the 1 is the use counted by opening the package.
    EXPECT_EQ(node->RefCount, 1);
  }
}

TEST(QuilletEngineTest, DestructorReleasesEachKnownPackageOnce) {
  TPasPackage* kept;
  {
    TQuilletEngine engine;
    engine.OpenOwnPackage("own");
    SourceBuilder unit(engine, "Shapes");
    Declare<TPasClassType>(engine, unit, "TShape", 1);
    kept = AddPackage(engine, "other");
    AddModule(engine, kept, "Loaded", 2);
    kept->AcquireRef();  // a holder of the test's own
    EXPECT_EQ(engine.LinkTreeRoot->Name, "");
    EXPECT_EQ(engine.LinkTreeRoot->Link, "");
    EXPECT_FALSE(engine.DocTreeRoot->Node);
    EXPECT_EQ(engine.DescriptionDocuments.Count(), 0u);
    EXPECT_FALSE(engine.WarnMissingDoc);
  }
  // Reading the package here is valid because of the test's own reference: AcquireRef took the
  // count from 0 to 1 and the destructor brought it back to 0, which still means one holder.
  EXPECT_EQ(kept->RefCount(), 0) << "the engine gave back exactly its one reference";
  ASSERT_EQ(kept->ModuleList.size(), 1u);
  EXPECT_EQ(kept->ModuleList[0]->Name, "Loaded");
  kept->ReleaseRef();
}

}  // namespace
