// Random inputs against a plain transcription of the placement rules: recursive, searching
// the tree from scratch for every class. The engine's non-recursive walk, its index of the
// tree (names, document order, watched searches) and its reuse of places found earlier must
// give the same tree and the same counts, also when the engines of several inputs share one
// index of the tree, after merges of saved trees, and on trees deep enough that an element
// added near the top changes where a class placed earlier would now be found.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "classchart/class_tree_engine.h"
#include "classchart/class_tree_name_index.h"
#include "classchart/merge_saved_tree.h"
#include "engine_test_support.h"
#include "rtl/string_list.h"
#include "tests/support/class_tree_text.h"

namespace {

using engine_testing::Shared;
using engine_testing::SourceBuilder;
using testing_support::InitTree;
using testing_support::TreeText;
using rtl::xml::Node;

// Placeholder: a type name the parser did not find. Unnamed: a type written in place ("^T").
// Alias: a named type of another kind declared in the source ("TAlias = type TBase").
enum class TypeKind { Class, Placeholder, Unnamed, Alias };

struct ModelType {
  std::string Name;
  TypeKind Kind = TypeKind::Class;
  TPasObjKind StructKind = okClass;
  bool Forward = false;
  int Ancestor = -1;  // index into the input's types
  std::string Unit;   // the declaring unit; empty for placeholders and program types
};

struct ModelInput {
  std::string Module;
  bool Program = false;
  std::vector<ModelType> Types;  // classes and the ancestor types made for them
};

// --- The rules as written: recursion and a full search each time. ---

bool NameIs(Node node, const std::string& name) {
  return node.Type() == rtl::xml::NodeType::Element && rtl::SameText(node.NodeName(), name);
}

Node ReferenceSearch(Node node, const std::string& name) {
  for (Node child = node.FirstChild(); child; child = child.NextSibling())
    if (NameIs(child, name)) return child;
  for (Node child = node.FirstChild(); child; child = child.NextSibling())
    if (child.Type() == rtl::xml::NodeType::Element)
      if (Node found = ReferenceSearch(child, name)) return found;
  return {};
}

struct Reference {
  rtl::xml::Document& Doc;
  std::vector<ModelType> Types;
  int Root;
  int32_t Counter = 0;

  Node Attach(int t) {
    Node parent;
    if (Types[t].Kind == TypeKind::Class) {
      if (Types[t].Ancestor < 0 && !rtl::SameText(Types[t].Name, Types[Root].Name)) Types[t].Ancestor = Root;
      int ancestor = Types[t].Ancestor;
      if (ancestor >= 0 && Types[ancestor].Name.empty())
        ancestor = rtl::SameText(Types[t].Name, Types[Root].Name) ? -1 : Root;
      if (ancestor >= 0) parent = Attach(ancestor);
    }
    if (!parent) parent = Doc.DocumentElement();
    if (Node found = ReferenceSearch(parent, Types[t].Name)) return found;
    ++Counter;
    Node element = Doc.CreateElement(Types[t].Name);
    if (Types[t].Kind != TypeKind::Placeholder && !Types[t].Unit.empty())
      element.SetAttribute("unit", Types[t].Unit);
    parent.AppendChild(element);
    return element;
  }
};

int32_t ReferenceInsert(rtl::xml::Document& doc, TPasObjKind wanted, const ModelInput& input) {
  Reference ref{doc, input.Types, 0};
  ModelType root;
  root.Name = wanted == okInterface ? "IInterface" : "TObject";
  root.StructKind = wanted;
  ref.Root = static_cast<int>(ref.Types.size());
  ref.Types.push_back(root);
  std::vector<int> gathered;
  for (int i = 0; i < ref.Root; ++i)
    if (ref.Types[i].Kind == TypeKind::Class) gathered.push_back(i);
  std::stable_sort(gathered.begin(), gathered.end(), [&](int a, int b) {
    return rtl::CompareText(ref.Types[a].Name, ref.Types[b].Name) < 0;
  });
  for (int g : gathered)
    if (ref.Types[g].StructKind == wanted && !ref.Types[g].Forward) ref.Attach(g);
  return ref.Counter;
}

// --- The engine, fed the same input the way the parser would. ---

void BuildThroughEngine(TClassTreeEngine& engine, SourceBuilder& source, const ModelInput& input) {
  std::vector<TPasType*> made(input.Types.size(), nullptr);
  for (size_t i = 0; i < input.Types.size(); ++i) {
    const ModelType& t = input.Types[i];
    if (t.Kind != TypeKind::Class) continue;  // made below, for the class that names it
    ElementRef<TPasType> ancestor;
    if (t.Ancestor >= 0) {
      const ModelType& a = input.Types[t.Ancestor];
      if (a.Kind == TypeKind::Class) {
        ancestor = Shared(made[t.Ancestor]);
      } else if (a.Kind == TypeKind::Placeholder) {
        ancestor = engine.MakeElementPlainOf<TPasUnresolvedTypeRef>(a.Name, nullptr, "", 0);
      } else if (a.Kind == TypeKind::Alias) {
        // Declared in the source, so it has an owning module; the class holds its one reference.
        ancestor = engine.MakeElementPlainOf<TPasTypeAliasType>(a.Name, source.Declarations(), "", 0);
      } else {
        ancestor = engine.MakeElementPlainOf<TPasPointerType>("", nullptr, "", 0);
      }
    }
    TPasClassType* cls = source.DeclareNewClass(t.Name, t.StructKind, std::move(ancestor));
    cls->ForwardOnly = t.Forward;
    made[i] = cls;
  }
}

int32_t EngineInsert(rtl::xml::Document& doc, TPasObjKind wanted, const ModelInput& input,
                     bool throughInsert, ClassTreeNameIndex* sharedIndex = nullptr) {
  TClassTreeEngine engine(doc, wanted, sharedIndex);
  SourceBuilder source(engine, input.Module, input.Program);
  BuildThroughEngine(engine, source, input);
  if (throughInsert) return engine.InsertGatheredClasses();
  // The same steps by hand: AttachClassElement and SearchTreeElement on their own, outside
  // an insertion pass.
  int32_t counter = 0;
  engine.GatheredClasses.Sort();
  for (const auto& entry : engine.GatheredClasses.Entries())
    if (entry.Class->StructKind == wanted && !entry.Class->ForwardOnly)
      engine.AttachClassElement(entry.Class.Get(), counter);
  return counter;
}

// --- Random inputs over a small pool of names, so that names meet often. ---

// "T\xC4" and "T\xE4" (TÄ and Tä in Latin-1) differ outside ASCII: never the same name.
const std::vector<std::string> kNames = {"TA",      "ta",      "TB",         "TC", "tC",     "TD",
                                         "TObject", "tobject", "IInterface", "TX", "T\xC4", "T\xE4"};

// How large the random trees and inputs grow.
struct RandomShape {
  const char* Name;
  int Rounds;
  int TreeDepth;   // levels of the tree before the first input
  int MaxClasses;  // per input
  int Inputs;
  bool Merge;      // a saved tree merged in before the first input
};

std::string RandomTreeText(std::mt19937& rng, int depth, int maxDepth) {
  std::string text;
  const int count = std::uniform_int_distribution<int>(0, depth == 0 ? 4 : 2)(rng);
  for (int i = 0; i < count; ++i) {
    if (!text.empty()) text += ' ';
    text += kNames[rng() % kNames.size()];
    if (rng() % 2) text += "[m" + std::to_string(rng() % 3) + "]";
    if (depth < maxDepth && rng() % 2) {
      const std::string children = RandomTreeText(rng, depth + 1, maxDepth);
      if (!children.empty()) text += "(" + children + ")";
    }
  }
  return text;
}

ModelInput RandomInput(std::mt19937& rng, TPasObjKind wanted, int index, int maxClasses) {
  ModelInput input;
  input.Program = rng() % 4 == 0;
  input.Module = (input.Program ? "prog" : "unit") + std::to_string(index);
  const int classes = std::uniform_int_distribution<int>(0, maxClasses)(rng);
  std::vector<int> classIndices;
  for (int i = 0; i < classes; ++i) {
    ModelType t;
    t.Name = kNames[rng() % kNames.size()];
    t.StructKind = rng() % 10 < 7 ? wanted : static_cast<TPasObjKind>(rng() % 3);
    t.Forward = rng() % 10 == 0;
    t.Unit = input.Program ? "" : input.Module;
    const int choice = static_cast<int>(rng() % 20);
    if (choice < 6 && !classIndices.empty()) {
      t.Ancestor = classIndices[rng() % classIndices.size()];
    } else if (choice < 12) {
      ModelType placeholder;
      placeholder.Kind = TypeKind::Placeholder;
      placeholder.Name = kNames[rng() % kNames.size()];
      t.Ancestor = static_cast<int>(input.Types.size());
      input.Types.push_back(placeholder);
    } else if (choice < 14) {
      ModelType unnamed;
      unnamed.Kind = TypeKind::Unnamed;
      t.Ancestor = static_cast<int>(input.Types.size());
      input.Types.push_back(unnamed);
    } else if (choice < 16) {
      ModelType alias;
      alias.Kind = TypeKind::Alias;
      alias.Name = kNames[rng() % kNames.size()];
      alias.Unit = t.Unit;
      t.Ancestor = static_cast<int>(input.Types.size());
      input.Types.push_back(alias);
    }
    classIndices.push_back(static_cast<int>(input.Types.size()));
    input.Types.push_back(t);
  }
  return input;
}

TEST(ClassTreeEngineRandomTest, MatchesTheRecursiveRulesOnRandomInputs) {
  // Small trees and inputs meet every rule often; deep trees, long inputs and merges make
  // placed classes move when later elements come before the ones they were found at.
  const RandomShape shapes[] = {
      {"small", 600, 3, 10, 3, false},
      {"deep, merged", 200, 6, 40, 3, true},
      {"long inputs", 60, 4, 120, 2, true},
  };
  std::mt19937 rng(20261219);
  for (const RandomShape& shape : shapes) {
    for (int round = 0; round < shape.Rounds; ++round) {
      const auto wanted = static_cast<TPasObjKind>(round % 3);
      const char* rootName = wanted == okObject ? "Objects" : wanted == okInterface ? "Interfaces" : "Classes";
      const std::string before = RandomTreeText(rng, 0, shape.TreeDepth);
      const std::string saved = shape.Merge ? RandomTreeText(rng, 0, shape.TreeDepth) : "";
      rtl::xml::Document expected, viaInsert, viaAttach, viaShared;
      for (rtl::xml::Document* doc : {&expected, &viaInsert, &viaAttach, &viaShared}) {
        InitTree(*doc, rootName, before);
        if (shape.Merge) {
          rtl::xml::Document savedTree;
          InitTree(savedTree, rootName, saved);
          MergeSavedTree(*doc, savedTree);
        }
      }
      // One index for the engines of all the inputs, as tarvik keeps it for a run.
      ClassTreeNameIndex sharedIndex(viaShared.DocumentElement());
      for (int input = 0; input < shape.Inputs; ++input) {
        const ModelInput model = RandomInput(rng, wanted, input, shape.MaxClasses);
        SCOPED_TRACE(std::string(shape.Name) + ", round " + std::to_string(round) + ", input " +
                     std::to_string(input) + ", tree before: " + before + ", merged: " + saved);
        const int32_t count = ReferenceInsert(expected, wanted, model);
        EXPECT_EQ(EngineInsert(viaInsert, wanted, model, true), count);
        EXPECT_EQ(EngineInsert(viaAttach, wanted, model, false), count);
        EXPECT_EQ(EngineInsert(viaShared, wanted, model, true, &sharedIndex), count);
        const std::string tree = TreeText(expected.DocumentElement());
        ASSERT_EQ(TreeText(viaInsert.DocumentElement()), tree);
        ASSERT_EQ(TreeText(viaAttach.DocumentElement()), tree);
        ASSERT_EQ(TreeText(viaShared.DocumentElement()), tree);
      }
    }
  }
}

}  // namespace
