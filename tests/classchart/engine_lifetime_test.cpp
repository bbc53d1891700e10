// What the documentation engine keeps of the modules parsed through it: its lookups answer
// only from modules that are still there, whoever let go of the earlier ones.

#include <gtest/gtest.h>

#include <string>

#include "classchart/quillet_engine.h"
#include "frontend/parser/parse_entry.h"
#include "frontend/parser/parser.h"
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
  for (TPasElement* member : module->InterfacePart->AllMembers)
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
    TPasModule* a = ParseSourceCommandLine(&engine, (dir / "a.pas").c_str(), "Go32v2", "i386");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(AliasTarget(a), nullptr);
    EXPECT_EQ(AliasTarget(a)->Name, "TX");
    a->ReleaseRef();  // a module parsed without a package is its caller's to free
  }
  // What the engine still names as its current module must be unit A itself.
  if (engine.LastModule != nullptr) {
    EXPECT_EQ(engine.LastModule->Name, "A");
  }
  EXPECT_EQ(engine.LookupElement("TY"), nullptr) << "A does not use Y";
  EXPECT_EQ(engine.LookupDocEntryByName(nullptr, "TX"), nullptr);

  TPasModule* b = ParseSourceCommandLine(&engine, (dir / "b.pas").c_str(), "Go32v2", "i386");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(engine.LastModule, b);
  ASSERT_NE(AliasTarget(b), nullptr);
  EXPECT_TRUE(AliasTarget(b)->IsExactly<TPasUnresolvedTypeRef>())
      << "Q = TX names " << AliasTarget(b)->ClassName() << " " << AliasTarget(b)->RootPathName();
  TPasElement* r = Declared(b, "R");
  ASSERT_TRUE(ElementIs<TPasAliasType>(r));
  EXPECT_EQ(static_cast<TPasAliasType*>(r)->Target.Get(), engine.LookupContentClass("#lib.Y.TY"));
  b->ReleaseRef();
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

}  // namespace
