// What the documentation engine keeps of the modules parsed through it: its lookups answer
// only from modules that are still there, whoever let go of the earlier ones, and the
// references that parsed units and content classes hold among themselves go with the
// engine (the sanitizer build's leak checker reports any ring that stays behind).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classchart/class_tree_engine.h"
#include "classchart/quillet_engine.h"
#include "frontend/parser/parse_entry.h"
#include "frontend/parser/parser.h"
#include "tests/support/class_tree_text.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Units X, Y and Z of a package #lib, each with one class, as a content file gives them.
constexpr char kLibrary[] =
    "# Quillet Content File\n:classes\n"
    "#lib.X.TX \n"
    "#lib.Y.TY \n"
    "#lib.Z.TZ \n";

TPasElement* Declared(TPasModule* module, const std::string& name) {
  if (module == nullptr || module->InterfacePart == nullptr) return nullptr;
  for (TPasElement* member : module->InterfacePart->AllMembers())
    if (member != nullptr && member->Name == name) return member;
  return nullptr;
}

// The type that "Q = ..." in module names, or nil.
TPasType* AliasTarget(TPasModule* module) {
  TPasElement* alias = Declared(module, "Q");
  return ElementIs<TPasAliasType>(alias) ? static_cast<TPasAliasType*>(alias)->Target.Get() : nullptr;
}

struct EarlierParseCase {
  std::string Name;
  std::string Source;  // unit A, parsed without a package before unit B
  bool Fails;          // the parse ends in an error, which frees what it read
};
void PrintTo(const EarlierParseCase& c, std::ostream* os) { *os << c.Name; }

class EarlierParseTest : public ::testing::TestWithParam<EarlierParseCase> {};

// Unit B uses only Y and Z: TX is not known there, whatever unit A, freed before B is
// parsed, could see.
TEST_P(EarlierParseTest, LeavesNothingThatTheNextLookupsAnswerFrom) {
  const EarlierParseCase& c = GetParam();
  ScratchDir dir;
  WriteFileBytes(dir / "lib.cnt", kLibrary);
  WriteFileBytes(dir / "a.pas", c.Source);
  WriteFileBytes(dir / "b.pas", "unit B;\ninterface\nuses Y, Z;\ntype\n  Q = TX;\n  R = TY;\nimplementation\n");
  TQuilletEngine engine;
  engine.LoadContentFile(dir / "lib.cnt", "");
  ASSERT_NE(engine.LookupModule("X"), nullptr);

  if (c.Fails) {
    EXPECT_THROW(ParseSourceCommandLine(&engine, (dir / "a.pas").c_str(), "Go32v2", "i386"), EParserError);
  } else {
    ElementRef<TPasModule> a = ParseSourceCommandLine(&engine, (dir / "a.pas").c_str(), "Go32v2", "i386");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(AliasTarget(a.Get()), nullptr);
    EXPECT_EQ(AliasTarget(a.Get())->Name, "TX");
  }
  // What the engine still names as its current module must be unit A itself.
  if (engine.LastModule != nullptr) {
    EXPECT_EQ(engine.LastModule->Name, "A");
  }
  EXPECT_EQ(engine.LookupElement("TY"), nullptr) << "A does not use Y";
  EXPECT_EQ(engine.LookupDocEntryByName(nullptr, "TX"), nullptr);

  ElementRef<TPasModule> b = ParseSourceCommandLine(&engine, (dir / "b.pas").c_str(), "Go32v2", "i386");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(engine.LastModule, b.Get());
  ASSERT_NE(AliasTarget(b.Get()), nullptr);
  EXPECT_TRUE(AliasTarget(b.Get())->IsExactly<TPasUnresolvedTypeRef>())
      << "Q = TX names " << AliasTarget(b.Get())->ClassName() << " "
      << AliasTarget(b.Get())->RootPathName();
  TPasElement* r = Declared(b.Get(), "R");
  ASSERT_TRUE(ElementIs<TPasAliasType>(r));
  EXPECT_EQ(static_cast<TPasAliasType*>(r)->Target.Get(), engine.LookupContentClass("#lib.Y.TY"));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EarlierParseTest,
    ::testing::Values(
        EarlierParseCase{"FreedByItsCaller",
                         "unit A;\ninterface\nuses X;\ntype\n  Q = TX;\nimplementation\n", false},
        EarlierParseCase{"FreedByAFailedParse",
                         "unit A;\ninterface\nuses X;\ntype\n  Q = TX;\n  R = ;\nimplementation\n", true},
        EarlierParseCase{"FreedInItsUsesClause", "unit A;\ninterface\nuses X, ;\n", true}),
    [](const ::testing::TestParamInfo<EarlierParseCase>& param) { return param.param.Name; });

struct RingCase {
  std::string Name;
  std::string Content;                       // a content file loaded first, or empty
  std::map<std::string, std::string> Files;  // sources
  std::vector<std::string> Parsed;           // the files parsed into the package, in order
  // For a parsed unit (by its position in Parsed): a used unit that must be read as a module.
  std::map<size_t, std::string> UsesModule;
  // Classes (a unit's position in Parsed, class name) whose ancestor must be the class of a
  // content path.
  std::map<std::pair<size_t, std::string>, std::string> AncestorOf;
};
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.Name; }

class ReferenceRingTest : public ::testing::TestWithParam<RingCase> {};

TPasElement* UsedUnit(TPasModule* module, const std::string& name) {
  for (TPasElement* unit : module->InterfacePart->UsedUnits)
    if (unit != nullptr && unit->Name == name) return unit;
  return nullptr;
}

// Through both engines: the documentation engine with its own package, and the class-tree
// engine that tarvik makes for each input.
TEST_P(ReferenceRingTest, IsFreedWithTheEngine) {
  const RingCase& c = GetParam();
  ScratchDir dir;
  for (const auto& [name, text] : c.Files) WriteFileBytes(dir / name, text);
  if (!c.Content.empty()) WriteFileBytes(dir / "ring.cnt", c.Content);
  for (const bool classTree : {false, true}) {
    SCOPED_TRACE(classTree ? "class-tree engine" : "documentation engine");
    rtl::xml::Document doc;
    testing_support::InitTree(doc, "Classes");
    std::unique_ptr<TQuilletEngine> engine;
    if (classTree) {
      engine = std::make_unique<TClassTreeEngine>(doc, okClass);
    } else {
      engine = std::make_unique<TQuilletEngine>();
      engine->OpenOwnPackage("own");
    }
    if (!c.Content.empty()) engine->LoadContentFile(dir / "ring.cnt", "");
    std::vector<ElementRef<TPasModule>> modules;
    for (const std::string& file : c.Parsed)
      modules.push_back(ParseSourceCommandLine(engine.get(), (dir / file).c_str(), "Go32v2", "i386"));
    for (const auto& [index, unit] : c.UsesModule) {
      TPasElement* used = UsedUnit(modules[index].Get(), unit);
      ASSERT_NE(used, nullptr) << unit;
      EXPECT_TRUE(used->IsExactly<TPasModule>()) << modules[index]->Name << " uses " << unit;
    }
    for (const auto& [where, path] : c.AncestorOf) {
      auto* cls = static_cast<TPasClassType*>(Declared(modules[where.first].Get(), where.second));
      ASSERT_TRUE(ElementIs<TPasClassType>(cls)) << where.second;
      EXPECT_EQ(cls->Ancestor.Get(), engine->LookupContentClass(path)) << where.second;
    }
    if (classTree) static_cast<TClassTreeEngine&>(*engine).InsertGatheredClasses();
  }
}

constexpr char kUnitA[] = "unit A;\ninterface\nuses B;\ntype\n  TA = class end;\nimplementation\n";
constexpr char kUnitB[] = "unit B;\ninterface\nuses A;\ntype\n  TB = class(TA) end;\nimplementation\n";

INSTANTIATE_TEST_SUITE_P(
    Engine, ReferenceRingTest,
    ::testing::Values(
        // B finds A; A, read again, finds B, which holds the first A.
        RingCase{"UnitsThatUseEachOther",
                 "",
                 {{"a.pas", kUnitA}, {"b.pas", kUnitB}},
                 {"a.pas", "b.pas", "a.pas"},
                 {{1, "A"}, {2, "B"}},
                 {}},
        // TA and TB name each other as ancestors, and a parsed class hangs below the ring.
        RingCase{"ClassesThatDescendFromEachOther",
                 "# Quillet Content File\n:classes\n"
                 "#lib.Ring.TA #lib.Ring.TB,#lib.Ring.TB\n"
                 "#lib.Ring.TB #lib.Ring.TAlias(#lib.Ring.TA)\n",
                 {{"c.pas", "unit C;\ninterface\nuses Ring;\ntype\n  TC = class(TA) end;\nimplementation\n"}},
                 {"c.pas"},
                 {{0, "Ring"}},
                 {{{0, "TC"}, "#lib.Ring.TA"}}}),
    [](const ::testing::TestParamInfo<RingCase>& param) { return param.param.Name; });

}  // namespace
