// The documentation engine's nodes and lists: TObjectList, TLinkNode and TDocNode, with the
// dotted-path walk they share: ownership, path lookup and the two ways of creating a missing
// path.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <type_traits>
#include <string>
#include <vector>

#include "classchart/quillet_doc_node.h"
#include "classchart/quillet_link_node.h"
#include "classchart/quillet_object_list.h"
#include "engine_test_support.h"
#include "rtl/string_list.h"
#include "tests/support/process.h"

namespace {

using testing_support::Crlf;

struct Tracked {
  Tracked(std::vector<std::string>& log, std::string name) : Log(log), Name(std::move(name)) {}
  ~Tracked() { Log.push_back(Name); }
  std::vector<std::string>& Log;
  std::string Name;
};

TEST(ObjectListTest, FreesEveryItemFromTheFirstAndSkipsEmptySlots) {
  std::vector<std::string> freed;
  {
    TObjectList<Tracked> list;
    list.Add(std::make_unique<Tracked>(freed, "first"));
    list.Add(nullptr);
    list.Add(std::make_unique<Tracked>(freed, "second"));
    list.Add(std::make_unique<Tracked>(freed, "third"));
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(list[2]->Name, "second");
    EXPECT_EQ(list.Items(1), nullptr);
    EXPECT_TRUE(freed.empty());
  }
  EXPECT_EQ(freed, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(ObjectListTest, OwnsDescriptionDocuments) {
  // Leak detection in the sanitizer build sees a document the list fails to free.
  TObjectList<rtl::xml::Document> documents;
  for (int i = 0; i < 2; ++i) {
    auto doc = std::make_unique<rtl::xml::Document>();
    doc->SetDocumentElement(doc->CreateElement("descriptions"));
    documents.Add(std::move(doc));
  }
  EXPECT_EQ(documents[1]->DocumentElement().NodeName(), "descriptions");
}

// Both node classes share the lookup; each test runs for both.
template <typename Node>
std::unique_ptr<Node> NewNode(const std::string& name);
template <>
std::unique_ptr<TLinkNode> NewNode<TLinkNode>(const std::string& name) {
  return std::make_unique<TLinkNode>(name, "link:" + name);
}
template <>
std::unique_ptr<TDocNode> NewNode<TDocNode>(const std::string& name) {
  return std::make_unique<TDocNode>(name, rtl::xml::Node());
}

// Appends a child by hand, so that the lookup is tested apart from the path creation.
template <typename Node>
Node* AddChild(Node& parent, const std::string& name) {
  std::unique_ptr<Node>* slot = &parent.FirstChild;
  while (*slot) slot = &(*slot)->NextSibling;
  *slot = NewNode<Node>(name);
  return slot->get();
}

template <typename Node>
std::vector<std::string> ChildNames(const Node& node) {
  std::vector<std::string> names;
  for (const Node* child = node.FirstChild.get(); child; child = child->NextSibling.get())
    names.push_back(child->Name);
  return names;
}

template <typename Node>
class NodeLookupTest : public ::testing::Test {};
using NodeTypes = ::testing::Types<TLinkNode, TDocNode>;
TYPED_TEST_SUITE(NodeLookupTest, NodeTypes);

TYPED_TEST(NodeLookupTest, FollowsDottedPathsIgnoringCase) {
  using Node = TypeParam;
  auto root = NewNode<Node>("");
  Node* pkg = AddChild(*root, "#pkg");
  Node* unit = AddChild(*pkg, "Unit1");
  Node* foo = AddChild(*unit, "TFoo");
  Node* unnamed = AddChild(*pkg, "");
  Node* x = AddChild(*unnamed, "x");
  Node* other = AddChild(*root, "Other");
  // Two children equal but for case: only the first one is followed.
  Node* first = AddChild(*root, "Twin");
  Node* second = AddChild(*root, "TWIN");
  Node* deep = AddChild(*second, "deep");
  (void)first;
  (void)deep;

  struct Case {
    std::string Path;
    Node* Expected;
  };
  const std::vector<Case> cases = {
      {"", root.get()},
      {"#pkg", pkg},
      {"#PKG.unit1", unit},
      {"#pkg.Unit1.tfoo", foo},
      {"#pkg.", pkg},
      {"#pkg.Unit1.", unit},
      {"#pkg..x", x},
      {"#pkg..", unnamed},
      {"other", other},
      {"#pkg.Unit1.TBar", nullptr},
      {"#pkg.Unit1.TFoo.Run", nullptr},
      {"Missing.Unit1", nullptr},
      {"Unit1", nullptr},
      {".x", nullptr},
      {"twin", first},
      {"twin.deep", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.Path + "\"");
    EXPECT_EQ(root->LookupPath(c.Path), c.Expected);
  }
  EXPECT_EQ(unit->LookupPath("TFoo"), foo);
}

TYPED_TEST(NodeLookupTest, FreesLongSiblingChainsAndDeepPathsWithoutRecursion) {
  using Node = TypeParam;
  constexpr int kCount = 300000;
  engine_testing::RunOnSmallStack(engine_testing::kSmallStackBytes, [] {
    auto root = NewNode<Node>("");
    // Built by hand from the end, so that building costs no walk along the chain.
    for (int i = 0; i < kCount; ++i) {
      auto node = NewNode<Node>("s");
      node->NextSibling = std::move(root->FirstChild);
      root->FirstChild = std::move(node);
    }
    Node* bottom = root->FirstChild.get();
    for (int i = 0; i < kCount; ++i) {
      bottom->FirstChild = NewNode<Node>("d");
      bottom = bottom->FirstChild.get();
    }
    EXPECT_EQ(root->LookupPath("s.d.d")->Name, "d");
    root.reset();  // a recursive free would exhaust the stack here
  });
}

// Children linked by every means the trees know (by hand in front or behind, by EnsurePath)
// and looked up between the changes: the index a node builds once it has many children must
// give what a walk along the siblings gives, the first match in sibling order.
TYPED_TEST(NodeLookupTest, ManyChildrenAreFoundAsTheWalkFindsThem) {
  using Node = TypeParam;
  const std::vector<std::string> pool = {"Alpha", "ALPHA", "beta", "Gamma", "gamma", "d",
                                         "",      "e.f",   "x1",   "X1",    "zeta",  "\xc4"};
  std::mt19937 rng(20261219);
  for (int round = 0; round < 40; ++round) {
    auto root = NewNode<Node>("");
    for (int step = 0; step < 400; ++step) {
      const std::string name = pool[rng() % pool.size()] + std::to_string(rng() % 9);
      switch (rng() % 4) {
        case 0:
          AddChild(*root, name);
          break;
        case 1: {
          auto node = NewNode<Node>(name);
          node->NextSibling = std::move(root->FirstChild);
          root->FirstChild = std::move(node);
          break;
        }
        case 2:
          if (name.find('.') == std::string::npos && !name.empty()) {
            if constexpr (std::is_same_v<Node, TLinkNode>) {
              root->EnsurePath(name, "l");
            } else {
              root->EnsurePath(name);
            }
          }
          break;
        default: {
          const Node* walked = nullptr;
          for (const Node* child = root->FirstChild.get(); child; child = child->NextSibling.get()) {
            if (rtl::SameText(child->Name, name)) {
              walked = child;
              break;
            }
          }
          if (name.find('.') == std::string::npos) {
            ASSERT_EQ(root->LookupPath(name), walked)
                << "round " << round << ", step " << step << ", name " << name;
          }
        }
      }
    }
  }
}

struct LinkCase {
  std::string Name;
  std::string Path;
  std::string ResultPath;   // where the result is afterwards, by LookupPath
  std::string ResultLink;   // the result's link afterwards
  std::string ParentPath;   // the result's parent ...
  std::vector<std::string> ParentChildren;  // ... and its children afterwards
  std::string Output;       // written to standard output
  std::string Absent = {};  // a path that must not exist afterwards
};

TEST(LinkNodeTest, EnsurePathAppendsTheFirstMissingComponent) {
  const std::vector<LinkCase> cases = {
      {"existing path keeps its link", "a.b", "a.b", "old-b", "a", {"b"}, ""},
      {"existing one-component path keeps its link", "a", "a", "old-a", "", {"a", "c"}, ""},
      {"other letter case finds the node", "A.B", "a.b", "old-b", "a", {"b"}, ""},
      {"empty path is the root", "", "", "", "", {"a", "c"}, ""},
      {"new name appended after the children, silently", "d", "d", "new", "", {"a", "c", "d"}, ""},
      {"missing inner component: reported, only it is created", "a.x.y", "a.x", "new", "a",
       {"b", "x"}, "Link path does not exist: x.y\n", "a.x.y"},
      {"missing first component of two", "q.r", "q", "new", "", {"a", "c", "q"},
       "Link path does not exist: q.r\n", "q.r"},
      {"trailing dot counts as a rest", "z.", "z", "new", "", {"a", "c", "z"},
       "Link path does not exist: z.\n"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLinkNode root("", "");
    TLinkNode* a = AddChild(root, "a");
    a->Link = "old-a";
    AddChild(*a, "b")->Link = "old-b";
    AddChild(root, "c")->Link = "old-c";

    TLinkNode* result;
    std::string output;
    {
      engine_testing::StdoutCapture capture;
      result = root.EnsurePath(c.Path, "new");
      output = capture.Text();
    }
    EXPECT_EQ(output, Crlf(c.Output));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(root.LookupPath(c.ResultPath), result);
    EXPECT_EQ(result->Link, c.ResultLink);
    if (!c.Absent.empty()) {
      EXPECT_EQ(root.LookupPath(c.Absent), nullptr);
    }
    if (c.Path.empty()) continue;
    TLinkNode* parent = root.LookupPath(c.ParentPath);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(ChildNames(*parent), c.ParentChildren);
  }
}

TEST(DocNodeTest, EnsurePathCreatesEveryMissingComponentInFront) {
  TDocNode root("", rtl::xml::Node());
  TDocNode* c = root.EnsurePath("a.b.c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Name, "c");
  EXPECT_EQ(root.LookupPath("a.b.c"), c);
  EXPECT_EQ(ChildNames(root), std::vector<std::string>{"a"});
  EXPECT_EQ(ChildNames(*root.LookupPath("a")), std::vector<std::string>{"b"});

  // Later siblings stand in front of earlier ones.
  TDocNode* d = root.EnsurePath("a.d");
  EXPECT_EQ(ChildNames(*root.LookupPath("a")), (std::vector<std::string>{"d", "b"}));
  TDocNode* x = root.EnsurePath("x");
  EXPECT_EQ(x, root.FirstChild.get());
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"x", "a"}));

  // Existing paths, in any letter case, create nothing.
  EXPECT_EQ(root.EnsurePath("A.D"), d);
  EXPECT_EQ(root.EnsurePath("a.B.c"), c);
  EXPECT_EQ(root.EnsurePath(""), &root);
  EXPECT_EQ(ChildNames(*root.LookupPath("a")), (std::vector<std::string>{"d", "b"}));

  // A trailing dot ends at the component before it; an empty component is a node too.
  TDocNode* y = root.EnsurePath("y.");
  EXPECT_EQ(y->Name, "y");
  EXPECT_EQ(y->FirstChild, nullptr);
  TDocNode* inner = root.EnsurePath("y..z");
  EXPECT_EQ(inner->Name, "z");
  EXPECT_EQ(ChildNames(*y), std::vector<std::string>{""});

  // A node that only stands for an inner component carries nothing.
  const TDocNode* b = root.LookupPath("a.b");
  EXPECT_FALSE(b->Node);
  EXPECT_FALSE(b->SkipFlag);
  EXPECT_FALSE(b->ShortDescription);
  EXPECT_FALSE(b->Descr);
  EXPECT_FALSE(b->ErrorsSection);
  EXPECT_FALSE(b->SeeAlso);
  EXPECT_FALSE(b->FirstExampleElement);
  EXPECT_FALSE(b->Version);
  EXPECT_EQ(b->Link, "");
  EXPECT_FALSE(b->TopicFlag);
  EXPECT_EQ(b->RefCount, 0);
}

TEST(DocNodeTest, EnsurePathOfManyComponentsAndBumpRefCount) {
  engine_testing::RunOnSmallStack(engine_testing::kSmallStackBytes, [] {
    TDocNode root("", rtl::xml::Node());
    std::string path = "p";
    for (int i = 0; i < 100000; ++i) path += ".p";
    TDocNode* deepest = root.EnsurePath(path);
    EXPECT_EQ(root.LookupPath(path), deepest);
    EXPECT_EQ(deepest->BumpRefCount(), 1);
    EXPECT_EQ(deepest->BumpRefCount(), 2);
    EXPECT_EQ(deepest->RefCount, 2);
  });
}

TEST(DocNodeTest, KeepsTheElementItWasMadeWith) {
  rtl::xml::Document doc;
  doc.SetDocumentElement(doc.CreateElement("element"));
  TDocNode node("TFoo", doc.DocumentElement());
  EXPECT_EQ(node.Node, doc.DocumentElement());
  EXPECT_EQ(node.Name, "TFoo");
}

}  // namespace
