// TClassTreeEngine: what it gathers while the parser builds, where InsertGatheredClasses
// puts each class in the XML class tree, the references it holds and gives back, and the
// file that two engines in turn leave behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classchart/class_tree_engine.h"
#include "classchart/class_tree_name_index.h"
#include "engine_test_support.h"
#include "rtl/exceptions.h"
#include "tests/support/class_tree_text.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using engine_testing::Shared;
using engine_testing::SourceBuilder;
using testing_support::InitTree;
using testing_support::TreeText;

const char* RootName(TPasObjKind kind) {
  return kind == okObject ? "Objects" : kind == okInterface ? "Interfaces" : "Classes";
}

// One declaration "Name = kind(Ancestor)". Ancestor "^" is a pointer type written in place
// and "1..2" a range: types without a name. "=TAlias" is a type of another kind declared in
// the source under that name ("TAlias = type TBase").
struct Decl {
  std::string Name;
  std::string Ancestor = {};
  TPasObjKind Kind = okClass;
  bool Forward = false;
};

struct Source {
  std::string Module;
  std::vector<Decl> Decls;
  bool Program = false;
};

void Declare(TClassTreeEngine& engine, SourceBuilder& source, const Decl& d) {
  if (d.Ancestor == "^") {
    source.DeclareClassWithAncestor(d.Name, d.Kind,
                                    engine.MakeElementPlainOf<TPasPointerType>("", nullptr, "", 0));
  } else if (d.Ancestor == "1..2") {
    source.DeclareClassWithAncestor(d.Name, d.Kind,
                                    engine.MakeElementPlainOf<TPasRangeType>("", nullptr, "", 0));
  } else if (d.Ancestor.starts_with("=")) {
    ElementRef<TPasTypeAliasType> declared =
        engine.MakeElementPlainOf<TPasTypeAliasType>(d.Ancestor.substr(1), source.Declarations(), "", 0);
    TPasTypeAliasType* alias = declared.Get();
    source.DeclareOther(std::move(declared));
    // The class's reference, as the parser adds it for a type it found.
    source.DeclareClassWithAncestor(d.Name, d.Kind, Shared(alias));
  } else {
    source.DeclareClass(d.Name, d.Kind, d.Ancestor, d.Forward);
  }
}

// Parses one source through a fresh engine on the tree, inserts, frees the engine.
int32_t ChartSource(rtl::xml::Document& tree, TPasObjKind kind, const Source& src) {
  TClassTreeEngine engine(tree, kind);
  SourceBuilder source(engine, src.Module, src.Program);
  for (const Decl& d : src.Decls) Declare(engine, source, d);
  return engine.InsertGatheredClasses();
}

struct PlacementCase {
  std::string Name;
  TPasObjKind Kind;
  std::string Before;  // the tree before the first input (merged files, say)
  std::vector<Source> Sources;  // one engine each, in turn
  std::vector<int32_t> Counts;
  std::string After;
};

const std::vector<PlacementCase>& PlacementCases() {
  static const std::vector<PlacementCase> cases = {
      {"class without ancestor hangs under TObject", okClass, "",
       {{"shapes", {{"TShape"}}}}, {2}, "TObject(TShape[shapes])"},
      {"ancestor declared after its descendant", okClass, "",
       {{"u", {{"TB", "TA"}, {"TA"}}}}, {3}, "TObject(TA[u](TB[u]))"},
      {"ancestor declared before its descendant", okClass, "",
       {{"u", {{"TA"}, {"TB", "TA"}}}}, {3}, "TObject(TA[u](TB[u]))"},
      {"ancestor later in name order is placed first", okClass, "",
       {{"u", {{"TZ"}, {"TA", "TZ"}}}}, {3}, "TObject(TZ[u](TA[u]))"},
      {"placeholder ancestor under the root without unit", okClass, "",
       {{"shapes", {{"TShape", "TGraphic"}}}}, {2}, "TGraphic(TShape[shapes])"},
      {"two placeholders of one name share an element", okClass, "",
       {{"u", {{"TA", "TGraphic"}, {"TB", "tgraphic"}}}}, {3}, "TGraphic(TA[u] TB[u])"},
      {"interfaces hang under IInterface, classes stay out", okInterface, "",
       {{"u", {{"IFoo", "", okInterface}, {"IBar", "IFoo", okInterface}, {"TCls"}, {"TImpl", "TCls"}}}},
       {3}, "IInterface(IFoo[u](IBar[u]))"},
      {"an ancestor of another kind is inserted", okInterface, "",
       {{"u", {{"TCls"}, {"IOdd", "TCls", okInterface}}}}, {3}, "IInterface(TCls[u](IOdd[u]))"},
      {"object kind", okObject, "",
       {{"u", {{"TOld", "", okObject}, {"TNew", "TOld", okObject}, {"TCls"}}}}, {3},
       "TObject(TOld[u](TNew[u]))"},
      {"an object ancestor of a class", okClass, "",
       {{"u", {{"TOb", "", okObject}, {"TC", "TOb"}}}}, {3}, "TObject(TOb[u](TC[u]))"},
      {"forward declaration alone adds nothing", okClass, "",
       {{"u", {{"TA", "", okClass, true}}}}, {0}, ""},
      {"forward declaration replaced by the full one", okClass, "",
       {{"u", {{"TA", "", okClass, true}, {"TA"}}}}, {2}, "TObject(TA[u])"},
      {"forward declaration used as ancestor before the full one", okClass, "",
       {{"u", {{"TA", "", okClass, true}, {"TB", "TA"}, {"TA"}}}}, {3}, "TObject(TA[u](TB[u]))"},
      {"a replaced complete declaration is still inserted", okClass, "",
       {{"u", {{"TA", "TX"}, {"TA", "TY"}}}}, {4}, "TX(TA[u]) TY(TA[u])"},
      {"classes of a program have no unit", okClass, "",
       {{"Demo", {{"TA"}, {"TB", "TA"}}, true}}, {3}, "TObject(TA(TB))"},
      {"the source's own TObject first in name order", okClass, "",
       {{"system", {{"TObject"}, {"TZ"}}}}, {2}, "TObject[system](TZ[system])"},
      {"the source's own TObject after a class", okClass, "",
       {{"system", {{"TObject"}, {"TA"}}}}, {2}, "TObject(TA[system])"},
      {"a named ancestor of another kind: under the root, with its unit", okClass, "",
       {{"u", {{"TA", "=TAlias"}, {"TB", "=TAlias"}}}}, {3}, "TAlias[u](TA[u] TB[u])"},
      {"a named ancestor of another kind in a program: no unit", okClass, "TObject",
       {{"Demo", {{"TA", "=TAlias"}}, true}}, {2}, "TObject TAlias(TA)"},
      {"ancestors without a name count as none", okClass, "",
       {{"u", {{"TA", "^"}, {"TB", "1..2"}}}}, {3}, "TObject(TA[u] TB[u])"},
      {"an existing element is reused ignoring case", okClass, "TObject(TFoo[old])",
       {{"u", {{"TFOO"}}}}, {0}, "TObject(TFoo[old])"},
      {"a placeholder is found anywhere in the tree", okClass, "TObject(TGraphic[graphics])",
       {{"u", {{"TShape", "TGraphic"}}}}, {1}, "TObject(TGraphic[graphics](TShape[u]))"},
      {"the whole subtree of the ancestor is searched", okClass, "TObject(TA[x](TB[x]))",
       {{"u", {{"TB"}}}}, {0}, "TObject(TA[x](TB[x]))"},
      {"a direct child wins over a deeper element", okClass, "TObject(TX(TB[deep]) TB[direct])",
       {{"u", {{"TB"}, {"TC", "TB"}}}}, {1}, "TObject(TX(TB[deep]) TB[direct](TC[u]))"},
      {"an earlier subtree wins over a shallower match in a later one", okClass,
       "TObject(TX(TY(TB[deeper])) TZ(TB[shallow]))", {{"u", {{"TB"}, {"TC", "TB"}}}}, {1},
       "TObject(TX(TY(TB[deeper](TC[u]))) TZ(TB[shallow]))"},
      {"a class found deep is found nearer once an element of its name is added before", okClass,
       "P0 A(B(TX))", {{"u", {{"TA1", "TX"}, {"TX", "P0"}, {"TZ", "TA1"}}}}, {4},
       "P0(TX[u](TA1[u](TZ[u]))) A(B(TX(TA1[u])))"},
      {"the same class in two inputs", okClass, "",
       {{"a", {{"TA"}}}, {"b", {{"TA"}}}}, {2, 0}, "TObject(TA[a])"},
      {"the same class with another ancestor in a second input", okClass, "",
       {{"a", {{"TA"}}}, {"b", {{"TA", "TBase"}}}}, {2, 2}, "TObject(TA[a]) TBase(TA[b])"},
      {"TObject is counted the first time only", okClass, "",
       {{"a", {{"TA"}}}, {"b", {{"TB"}}}}, {2, 1}, "TObject(TA[a] TB[b])"},
      {"a second input finds classes in any letter case", okClass, "",
       {{"shapes", {{"TShape", "TGraphic"}, {"TCircle", "TShape"}}},
        {"more", {{"TCIRCLE", "TShape"}, {"TOval", "TCircle"}}}},
       {3, 1}, "TGraphic(TShape[shapes](TCircle[shapes](TOval[more])))"},
      {"an empty tree of interfaces stays empty for classes", okInterface, "",
       {{"u", {{"TA"}, {"TB", "TA"}}}}, {0}, ""},
  };
  return cases;
}

TEST(ClassTreeEngineTest, PlacesEachClassUnderItsAncestor) {
  for (const PlacementCase& c : PlacementCases()) {
    SCOPED_TRACE(c.Name);
    rtl::xml::Document tree;
    InitTree(tree, RootName(c.Kind), c.Before);
    ASSERT_EQ(c.Sources.size(), c.Counts.size());
    for (size_t i = 0; i < c.Sources.size(); ++i)
      EXPECT_EQ(ChartSource(tree, c.Kind, c.Sources[i]), c.Counts[i]) << "input " << i;
    EXPECT_EQ(TreeText(tree.DocumentElement()), c.After);
  }
}

TEST(ClassTreeEngineTest, ConstructorSetsUpPackageRootClassAndEmptyList) {
  for (TPasObjKind kind : {okObject, okClass, okInterface}) {
    SCOPED_TRACE(RootName(kind));
    rtl::xml::Document tree;
    InitTree(tree, RootName(kind));
    TClassTreeEngine engine(tree, kind);
    EXPECT_EQ(engine.TreeDocument, &tree);
    EXPECT_EQ(engine.TreeRoot, tree.DocumentElement());
    EXPECT_EQ(engine.WantedKind, kind);
    EXPECT_TRUE(engine.StopAtImplementation);
    ASSERT_NE(engine.OwnerPackage, nullptr);
    EXPECT_EQ(engine.OwnerPackage->Name, "#dummy");
    EXPECT_EQ(engine.OwnerPackage->Parent, nullptr);
    EXPECT_TRUE(engine.PackageList.empty()) << "the engine's package is not a known package";
    ASSERT_NE(engine.RootAncestor, nullptr);
    EXPECT_EQ(engine.RootAncestor->Name, kind == okInterface ? "IInterface" : "TObject");
    EXPECT_EQ(engine.RootAncestor->StructKind, kind);
    EXPECT_EQ(engine.RootAncestor->Parent, engine.OwnerPackage);
    EXPECT_EQ(engine.RootAncestor->Ancestor, nullptr);
    EXPECT_EQ(engine.GatheredClasses.Count(), 0u);
    EXPECT_EQ(engine.InsertGatheredClasses(), 0);
  }
}

TEST(ClassTreeEngineTest, RejectsAnObjectKindOutsideTheThree) {
  rtl::xml::Document tree;
  InitTree(tree, "Classes");
  EXPECT_THROW(TClassTreeEngine(tree, static_cast<TPasObjKind>(3)), Exception);
  EXPECT_THROW(TClassTreeEngine(tree, static_cast<TPasObjKind>(-1)), Exception);
}

TEST(ClassTreeEngineTest, ADocumentWithoutRootElementGetsNothing) {
  rtl::xml::Document tree;
  TClassTreeEngine engine(tree, okClass);
  SourceBuilder source(engine, "u");
  source.DeclareClass("TA", okClass);
  EXPECT_EQ(engine.InsertGatheredClasses(), 0);
  EXPECT_FALSE(tree.DocumentElement());
}

TEST(ClassTreeEngineTest, MakeElementGathersClassesWithAReferenceOfItsOwn) {
  rtl::xml::Document tree;
  InitTree(tree, "Classes");
  TClassTreeEngine engine(tree, okClass);
  SourceBuilder source(engine, "shapes");
  EXPECT_EQ(engine.LastModule, source.Module());

  ElementRef<TPasElement> declared = engine.MakeElement(&TPasClassType::ClassInfo, "TShape",
                                                       source.Declarations(), visPublic, "shapes.pp", 7);
  TPasElement* made = declared.Get();
  source.DeclareOther(ElementRefAs<TPasClassType>(std::move(declared)));
  EXPECT_TRUE(made->IsExactly<TPasClassType>());
  EXPECT_EQ(made->Visibility, visPublic);
  EXPECT_EQ(made->SourceFile, "") << "the class-tree engine stores no position";
  EXPECT_EQ(made->SourceLine, 0);
  EXPECT_EQ(made->RefCount(), 1) << "the creator's reference and the engine's";
  source.DeclareOther(engine.MakeElementPlainOf<TPasRecordType>("TRec", source.Declarations(), "", 0));
  source.DeclareNewClass("TShape", okClass, nullptr);  // the name again: duplicates are kept

  ASSERT_EQ(engine.GatheredClasses.Count(), 2u);
  EXPECT_EQ(engine.GatheredClasses.Entries()[0].Name, "TShape");
  EXPECT_EQ(engine.GatheredClasses.Entries()[0].Class.Get(), made);
  EXPECT_EQ(engine.GatheredClasses.Entries()[1].Name, "TShape");

  ElementRef<TPasElement> program = engine.MakeElementPlain(&TPasProgram::ClassInfo, "Demo", nullptr, "", 0);
  EXPECT_EQ(engine.LastModule, program.Get());
  engine.LastModule = source.Module();
  program.Reset();
}

TEST(ClassTreeEngineTest, InsertSortsByNameIgnoringCase) {
  // Siblings stand in the order of insertion, so the tree shows the order of the list.
  rtl::xml::Document tree;
  InitTree(tree, "Classes");
  EXPECT_EQ(ChartSource(tree, okClass, {"u", {{"tc"}, {"TB"}, {"Ta"}, {"TD"}, {"T_"}, {"TAA"}}}), 7);
  EXPECT_EQ(TreeText(tree.DocumentElement()), "TObject(Ta[u] TAA[u] TB[u] tc[u] TD[u] T_[u])");
}

TEST(ClassTreeEngineTest, DestructorGivesBackEveryReference) {
  rtl::xml::Document tree;
  InitTree(tree, "Classes");
  TPasClassType* kept;
  TPasClassType* replaced;
  TPasClassType* root;
  {
    TClassTreeEngine engine(tree, okClass);
    SourceBuilder source(engine, "u");
    replaced = source.DeclareClass("TA", okClass, "", /*forward=*/true);
    replaced->AcquireRef();
    source.DeclareClass("TA", okClass);  // releases the forward declaration
    EXPECT_EQ(replaced->RefCount(), 1) << "the engine's and the test's";
    kept = source.DeclareClass("TB", okClass);
    kept->AcquireRef();
    root = engine.RootAncestor.Get();
    root->AcquireRef();
    EXPECT_EQ(engine.InsertGatheredClasses(), 3);
    EXPECT_EQ(kept->Ancestor.Get(), root) << "a class without ancestor gets the root class";
    EXPECT_EQ(root->RefCount(), 3) << "the engine, the test and two classes";
  }
  // Each gave back exactly its own references: one more release destroys them.
  EXPECT_EQ(kept->RefCount(), 0);
  EXPECT_EQ(replaced->RefCount(), 0);
  EXPECT_EQ(root->RefCount(), 1) << "the test's class still holds it as its ancestor";
  kept->ReleaseRef();
  EXPECT_EQ(root->RefCount(), 0);
  replaced->ReleaseRef();
  root->ReleaseRef();
}

TEST(ClassTreeEngineTest, SearchAndAttachOutsideAnInsertionPass) {
  rtl::xml::Document tree;
  InitTree(tree, "Classes", "TObject(TX(TY(TB[deeper])) TZ(TB[shallow]) TB[direct]) TQ(TB[q])");
  TClassTreeEngine engine(tree, okClass);
  SourceBuilder source(engine, "u");
  TPasClassType* b = source.DeclareClass("tb", okClass);
  TPasClassType* c = source.DeclareClass("TC", okClass, "tb");
  const rtl::xml::Node root = tree.DocumentElement();
  const rtl::xml::Node tobject = root.FirstChild();

  EXPECT_EQ(engine.SearchTreeElement(root, b).GetAttribute("unit"), "direct");
  EXPECT_EQ(engine.SearchTreeElement(tobject.FirstChild(), b).GetAttribute("unit"), "deeper");
  EXPECT_EQ(engine.SearchTreeElement(tobject.FirstChild().NextSibling(), b).GetAttribute("unit"), "shallow");
  EXPECT_FALSE(engine.SearchTreeElement(root, c));
  EXPECT_FALSE(engine.SearchTreeElement(tobject.FirstChild().FirstChild().FirstChild(), b))
      << "the node itself is not searched";
  EXPECT_TRUE(TClassTreeEngine::ElementNameIs(tobject.FirstChild().NextSibling().NextSibling(), b));
  EXPECT_FALSE(TClassTreeEngine::ElementNameIs(tobject, b));

  int32_t counter = 5;
  const rtl::xml::Node placed = engine.AttachClassElement(c, counter);
  EXPECT_EQ(counter, 6);
  EXPECT_EQ(placed.NodeName(), "TC");
  EXPECT_EQ(placed.Parent().GetAttribute("unit"), "direct");
  EXPECT_EQ(engine.AttachClassElement(c, counter), placed);
  EXPECT_EQ(counter, 6);
}

// A unit of count classes, each derived from the one declared before it. With descending
// names the first class inserted is the deepest; with ascending ones every class is placed
// below the one placed just before.
void ChartChain(int count, bool descendingNames) {
  rtl::xml::Document tree;
  InitTree(tree, "Classes");
  auto nameOf = [&](int i) {
    std::string digits = std::to_string(descendingNames ? count - 1 - i : i);
    return "C" + std::string(6 - digits.size(), '0') + digits;
  };
  {
    TClassTreeEngine engine(tree, okClass);
    SourceBuilder source(engine, "chain");
    TPasClassType* previous = nullptr;
    // Each ancestor set as the parser sets one it found by lookup.
    for (int i = 0; i < count; ++i)
      previous = source.DeclareNewClass(nameOf(i), okClass, Shared(previous));
    EXPECT_EQ(engine.InsertGatheredClasses(), count + 1);
  }
  rtl::xml::Node node = tree.DocumentElement().FirstChild();
  ASSERT_EQ(node.NodeName(), "TObject");
  for (int i = 0; i < count; ++i) {
    node = node.FirstChild();
    ASSERT_TRUE(node) << "level " << i;
    ASSERT_EQ(node.NodeName(), nameOf(i));
    ASSERT_EQ(node.GetAttribute("unit"), "chain");
    ASSERT_FALSE(node.NextSibling());
  }
  EXPECT_FALSE(node.FirstChild());
  // A second input with the same chain finds every class.
  TClassTreeEngine again(tree, okClass);
  SourceBuilder source(again, "chain2");
  TPasClassType* previous = nullptr;
  for (int i = 0; i < count; ++i)
    previous = source.DeclareNewClass(nameOf(i), okClass, Shared(previous));
  EXPECT_EQ(again.InsertGatheredClasses(), 0);
}

TEST(ClassTreeEngineTest, ChartsAHundredThousandClassesEachDerivedFromTheOneBefore) {
  // Placing, searching and freeing the chain must not recurse along it.
  engine_testing::RunOnSmallStack(engine_testing::kSmallStackBytes, [] {
    ChartChain(100000, /*descendingNames=*/true);
    ChartChain(100000, /*descendingNames=*/false);
  });
}

// Many elements of the name that a class is placed by: the search must cost about what the
// search of the tree from the ancestor's element costs, not a climb from every element of
// that name. A merge file can hold a chain with a TObject at each level (40,000 levels took
// 8 s for every input), and a unit can declare one name again and again under other
// ancestors, the parser handing the engine every declaration.
TEST(ClassTreeEngineTest, ManyElementsOfOneNameCostTheSearchLittle) {
  struct Shape {
    std::string Name;
    std::string Before;  // the tree, or empty for the chain
    std::vector<Decl> Decls;
    int32_t Count;
    // Where the classes go: a path from the root element to each class's parent element.
    std::vector<std::vector<std::string>> Places;
  };
  constexpr int kChain = 20000;
  constexpr int kRepeats = 5000;
  Shape chain{"a TObject at every level of a chain", "", {{"TFoo"}}, 1, {{"A0", "TObject"}}};
  Shape repeats{"one name under many ancestors", testing_support::NameRun("P", kRepeats), {}, kRepeats, {}};
  for (int i = 1; i <= kRepeats; ++i) {
    repeats.Decls.push_back({"TItem", "P" + std::to_string(i)});
    repeats.Places.push_back({"P" + std::to_string(i)});
  }
  for (const Shape& shape : {chain, repeats}) {
    SCOPED_TRACE(shape.Name);
    rtl::xml::Document tree;
    InitTree(tree, "Classes", shape.Before);
    if (shape.Before.empty()) {
      rtl::xml::Node level = tree.DocumentElement();
      for (int i = 0; i < kChain; ++i) {
        rtl::xml::Node next = tree.CreateElement("A" + std::to_string(i));
        level.AppendChild(next);
        next.AppendChild(tree.CreateElement("TObject"));
        level = next;
      }
    }
    ClassTreeNameIndex index(tree.DocumentElement());
    {
      TClassTreeEngine engine(tree, okClass, &index);
      SourceBuilder source(engine, "u");
      for (const Decl& d : shape.Decls) Declare(engine, source, d);
      EXPECT_EQ(engine.InsertGatheredClasses(), shape.Count);
    }
    for (const std::vector<std::string>& path : shape.Places) {
      rtl::xml::Node place = tree.DocumentElement();
      for (const std::string& name : path) place = place.FindChild(name);
      ASSERT_TRUE(place) << path.back();
      ASSERT_TRUE(place.FindChild(shape.Decls.front().Name)) << path.back();
    }
  }
}

// Sources that make the walk of the rules cost the depth or the size of the tree for every
// class: one name declared under every class of a chain (each new element of a name the
// tree holds, and a search for a name held many times), and a chain declared descendants
// first, so that every ancestor is a placeholder searched from the root and found at the
// bottom of the chain. The index must place them without walking the tree, and a chain as
// deep as the source is long must not recurse.
TEST(ClassTreeEngineTest, HostileSourcesArePlacedWithoutWalkingTheTree) {
  constexpr int kCount = 5000;
  const auto nameOf = [](const char* prefix, int i) {
    const std::string digits = std::to_string(i);
    return prefix + std::string(6 - digits.size(), '0') + digits;
  };
  engine_testing::RunOnSmallStack(engine_testing::kSmallStackBytes, [&] {
    {
      SCOPED_TRACE("one name under every class of a chain");
      rtl::xml::Document tree;
      InitTree(tree, "Classes");
      ClassTreeNameIndex index(tree.DocumentElement());
      {
        TClassTreeEngine engine(tree, okClass, &index);
        SourceBuilder source(engine, "u");
        std::vector<TPasClassType*> chain;
        // Each ancestor set as the parser sets one it found by lookup.
        for (int i = 0; i < kCount; ++i)
          chain.push_back(source.DeclareNewClass(nameOf("TC", i), okClass,
                                                 Shared(chain.empty() ? nullptr : chain.back())));
        for (TPasClassType* ancestor : chain) source.DeclareNewClass("TX", okClass, Shared(ancestor));
        EXPECT_EQ(engine.InsertGatheredClasses(), 2 * kCount + 1);
      }
      rtl::xml::Node level = tree.DocumentElement().FirstChild();
      for (int i = 0; i < kCount; ++i) {
        level = level.FirstChild();
        ASSERT_EQ(level.NodeName(), nameOf("TC", i));
        const rtl::xml::Node last = i + 1 < kCount ? level.FirstChild().NextSibling() : level.FirstChild();
        ASSERT_EQ(last.NodeName(), "TX") << "level " << i;
        ASSERT_FALSE(last.NextSibling());
      }
    }
    {
      SCOPED_TRACE("a chain declared descendants first");
      rtl::xml::Document tree;
      InitTree(tree, "Classes");
      ClassTreeNameIndex index(tree.DocumentElement());
      {
        TClassTreeEngine engine(tree, okClass, &index);
        SourceBuilder source(engine, "u");
        // Each ancestor not declared yet: a placeholder.
        for (int i = kCount - 1; i > 0; --i)
          source.DeclareNewClass(nameOf("TD", i), okClass, source.TypeNamed(nameOf("TD", i - 1)));
        source.DeclareNewClass(nameOf("TD", 0), okClass, nullptr);
        EXPECT_EQ(engine.InsertGatheredClasses(), kCount + 1);
      }
      rtl::xml::Node level = tree.DocumentElement().FirstChild();
      for (int i = 0; i < kCount; ++i) {
        level = level.FirstChild();
        ASSERT_EQ(level.NodeName(), nameOf("TD", i));
        ASSERT_FALSE(level.NextSibling()) << "level " << i;
      }
    }
  });
}

TEST(ClassTreeEngineTest, ChartsAHundredThousandClassesWithoutAncestor) {
  constexpr int kCount = 100000;
  rtl::xml::Document tree;
  InitTree(tree, "Classes", "TObject(TX(TDeep[old]))");
  {
    TClassTreeEngine engine(tree, okClass);
    SourceBuilder source(engine, "wide");
    for (int i = 0; i < kCount; ++i) source.DeclareNewClass("W" + std::to_string(i), okClass, nullptr);
    source.DeclareNewClass("TDEEP", okClass, nullptr);  // found below TX, not added again
    EXPECT_EQ(engine.InsertGatheredClasses(), kCount);
  }
  rtl::xml::Node child = tree.DocumentElement().FirstChild().FirstChild();
  ASSERT_EQ(child.NodeName(), "TX");
  int count = 0;
  for (child = child.NextSibling(); child; child = child.NextSibling()) ++count;
  EXPECT_EQ(count, kCount);
}

TEST(ClassTreeEngineTest, TwoEnginesInTurnWriteTheFixtureFile) {
  rtl::xml::Document tree;
  InitTree(tree, "Classes");
  EXPECT_EQ(ChartSource(tree, okClass,
                        {"shapes", {{"TShape", "TGraphic"}, {"TCircle", "TShape"}, {"TSquare", "TShape"}}}),
            4);
  EXPECT_EQ(ChartSource(tree, okClass,
                        {"demo", {{"TCIRCLE", "TShape"}, {"TOval", "TCircle"}, {"TApp"}}, /*program=*/true}),
            3);
  testing_support::ScratchDir dir;
  rtl::xml::WriteXmlFile(tree, dir / "classes.xml");
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "classes.xml"),
            testing_support::ReadFileBytes(ENGINE_FIXTURE_DIR "/class_tree_two_engines.xml"));
}

}  // namespace
