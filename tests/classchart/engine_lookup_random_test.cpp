// Random units parsed through the documentation engine, whose element lookup answers from
// the declarations' name index: every answer, those the parser asks for while a section is
// being filed and those asked afterwards for every module, must be the one a plain walk of
// the declaration lists gives (the current unit's interface from the front, then its used
// units from the last to the first).

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "classchart/quillet_engine.h"
#include "frontend/parser/parser.h"
#include "frontend/scanner/line_reader.h"
#include "rtl/string_list.h"

namespace {

TPasElement* WalkInterface(const TPasModule& module, const std::string& name) {
  if (!module.InterfacePart) return nullptr;
  for (TPasElement* member : module.InterfacePart->AllMembers())
    if (member != nullptr && rtl::SameText(member->Name, name)) return member;
  return nullptr;
}

// The lookup as a plain walk.
TPasElement* Walk(const TPasModule* current, const std::string& name) {
  if (current == nullptr || !current->InterfacePart) return nullptr;
  if (TPasElement* found = WalkInterface(*current, name)) return found;
  const std::vector<TPasElement*>& used = current->InterfacePart->UsedUnits.Items();
  for (auto unit = used.rbegin(); unit != used.rend(); ++unit)
    if (*unit != nullptr && (*unit)->IsExactly<TPasModule>())
      if (TPasElement* found = WalkInterface(*static_cast<const TPasModule*>(*unit), name)) return found;
  return nullptr;
}

// Compares each lookup of the parser with the walk. A declaration that is no type is
// answered as not found, so that the parse goes on with a placeholder.
class CheckingEngine : public TQuilletEngine {
 public:
  TPasElement* LookupElement(const std::string& name) override {
    TPasElement* indexed = TQuilletEngine::LookupElement(name);
    ++Lookups;
    if (indexed != Walk(LastModule, name)) Mismatches.push_back(LastModule->Name + ": " + name);
    return indexed != nullptr && indexed->Is<TPasType>() ? indexed : nullptr;
  }
  int Lookups = 0;
  std::vector<std::string> Mismatches;
};

class UnitWriter {
 public:
  explicit UnitWriter(uint32_t seed) : random_(seed) {}

  // A name of a small pool, in a random letter case, so that names meet often.
  std::string Name() {
    static const char* const kPool[] = {"TAlpha", "TBeta", "TGamma", "TDelta", "TEps",  "TZeta",
                                        "TEta",   "TTheta", "TIota", "TKappa", "TLambda", "TMu",
                                        "TNu",    "TXi",   "TPi",    "TRho",   "TSigma",  "TTau"};
    std::string name = kPool[Pick(18)];
    for (char& c : name)
      if (Pick(3) == 0) c = static_cast<char>(c >= 'a' ? c - 32 : c + 32);
    return name;
  }

  std::string Unit(const std::string& unitName, const std::vector<std::string>& earlier) {
    std::string text = "unit " + unitName + ";\ninterface\n";
    // Uses clauses name earlier units, and some that are never read.
    for (int clause = Pick(3); clause > 0; --clause) {
      text += "uses Absent" + std::to_string(Pick(5));
      for (const std::string& unit : earlier)
        if (Pick(2) == 0) text += ", " + unit;
      text += ";\n";
    }
    for (int i = 0; i < 60; ++i) text += Declaration();
    return text + "implementation\n";
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::string Declaration() {
    switch (Pick(11)) {
      case 0: return "const " + Name() + " = 1;\n";
      case 1: return "resourcestring " + Name() + " = 'text';\n";
      case 2: return "type " + Name() + " = class;\n";
      case 3: return "type " + Name() + " = class(" + Name() + ") F: " + Name() + "; end;\n";
      case 4: return "type " + Name() + " = " + Name() + ";\n";
      case 5: return "type " + Name() + " = record A: " + Name() + "; end;\n";
      case 6: return "procedure " + Name() + "(X: " + Name() + ");\n";
      case 7: return "var " + Name() + ", V: " + Name() + ";\n";
      case 8: return "procedure " + Name() + ";\n";
      case 9: return "procedure " + Name() + "(const Y: " + Name() + "); overload;\n";
      default: return "function " + Name() + ": " + Name() + ";\n";
    }
  }

  std::mt19937 random_;
};

TPasModule* ParseText(TPasTreeContainer& container, const std::string& text, const std::string& name) {
  TFileResolver resolver;
  TPascalScanner scanner(&resolver);
  scanner.OpenMainSource(std::make_unique<TStringLineReader>(text), name);
  TPasParser parser(&scanner, &resolver, &container);
  // The engine's package holds the module on.
  return parser.ReadMain().Get();
}

TEST(EngineLookupRandomTest, TheIndexAnswersAsTheWalkOfTheLists) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    CheckingEngine engine;
    engine.OpenOwnPackage("random");
    UnitWriter writer(seed);
    std::vector<std::string> unitNames;
    std::vector<TPasModule*> modules;
    for (int u = 0; u < 4; ++u) {
      const std::string unitName = "Unit" + std::to_string(u);
      modules.push_back(ParseText(engine, writer.Unit(unitName, unitNames), unitName + ".pas"));
      unitNames.push_back(unitName);
    }
    // Afterwards, from each module in turn.
    for (TPasModule* module : modules) {
      engine.LastModule = module;
      for (int i = 0; i < 50; ++i) {
        const std::string name = writer.Name();
        if (engine.TQuilletEngine::LookupElement(name) != Walk(module, name))
          engine.Mismatches.push_back("after: " + module->Name + ": " + name);
      }
    }
    EXPECT_GT(engine.Lookups, 100) << seed;
    EXPECT_TRUE(engine.Mismatches.empty()) << "seed " << seed << ": " << engine.Mismatches.front();
  }
}

}  // namespace
