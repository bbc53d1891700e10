// The documentation engine's link tree: registration and absolute lookup, the resolution of a
// destination relative to a module with its trace lines, and the link and element tests.

#include "classchart/quillet_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "classchart/quillet_engine.h"
#include "engine_test_support.h"
#include "tests/support/process.h"

namespace {

using engine_testing::SourceBuilder;
using engine_testing::StdoutCapture;
using testing_support::Crlf;

struct Registration {
  std::string Path;
  std::string Link;
};

// Registers in list order, which matters: a path whose parent is not there yet gives its link to
// the first missing component, as the cases below show.
void RegisterAll(TQuilletEngine& engine, const std::vector<Registration>& links) {
  for (const Registration& r : links) engine.RegisterLink(r.Path, r.Link);
}

TEST(RegisterLinkTest, BuildsTheTreeInOrderAndAnswersLookupsIgnoringCase) {
  struct Lookup {
    std::string Path;
    std::string Link;
  };
  struct Case {
    std::string Name;
    std::vector<Registration> Links;
    std::string Output;
    std::vector<Lookup> Lookups;
  };
  // In the last case #lib is missing, so the first path creates #lib alone and gives it the link
  // meant for Shapes. The second path then finds #lib, misses Shapes and stops there in turn, so
  // its message starts at Shapes and TCircle is not created.
  const std::vector<Case> cases = {
      {"nested paths",
       {{"#rtl", ""},
        {"#rtl.System", "rtl/system/index.html"},
        {"#rtl.System.TObject", "rtl/system/tobject.html"}},
       "",
       {{"#RTL.system.tobject", "rtl/system/tobject.html"},
        {"#rtl.System", "rtl/system/index.html"},
        {"#rtl.System.", "rtl/system/index.html"},
        {"#rtl", ""},
        {"", ""},
        {"#rtl.System.TObject.Free", ""},
        {"System.TObject", ""}}},
      {"the first link is kept",
       {{"#rtl", ""}, {"#rtl.System", "first.html"}, {"#rtl.SYSTEM", "second.html"}},
       "",
       {{"#rtl.System", "first.html"}}},
      {"a missing inner component takes the link and says so",
       {{"#rtl", ""}, {"#rtl.Classes.TList", "rtl/classes/tlist.html"}},
       "Link path does not exist: Classes.TList\n",
       {{"#rtl.Classes.TList", ""}, {"#rtl.Classes", "rtl/classes/tlist.html"}}},
      {"a missing package is reported from the package on",
       {{"#lib.Shapes", "lib/shapes/index.html"}, {"#lib.Shapes.TCircle", "lib/shapes/tcircle.html"}},
       "Link path does not exist: #lib.Shapes\nLink path does not exist: Shapes.TCircle\n",
       {{"#lib", "lib/shapes/index.html"}, {"#lib.Shapes", "lib/shapes/tcircle.html"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TQuilletEngine engine;
    StdoutCapture capture;
    RegisterAll(engine, c.Links);
    EXPECT_EQ(capture.Text(), Crlf(c.Output));
    // An empty answer stands for two things: a node without a link, such as #rtl, and a path that
    // does not exist, such as #rtl.System.TObject.Free.
    for (const Lookup& l : c.Lookups) EXPECT_EQ(engine.LookupAbsoluteLink(l.Path), l.Link) << l.Path;
  }
}

TEST(RegisterLinkTest, KeepsSiblingsInRegistrationOrder) {
  TQuilletEngine engine;
  // Registrations at the two levels are mixed: #app comes after the children of #rtl, yet must
  // follow #lib among the top-level names.
  RegisterAll(engine,
              {{"#rtl", "r"}, {"#lib", "l"}, {"#rtl.System", "s"}, {"#rtl.Classes", "c"}, {"#app", "a"}});
  std::vector<std::string> top;
  for (const TLinkNode* n = engine.LinkTreeRoot->FirstChild.get(); n; n = n->NextSibling.get())
    top.push_back(n->Name);
  EXPECT_EQ(top, (std::vector<std::string>{"#rtl", "#lib", "#app"}));
  const TLinkNode* rtl = engine.LinkTreeRoot->LookupPath("#rtl");
  ASSERT_NE(rtl, nullptr);
  ASSERT_NE(rtl->FirstChild, nullptr);
  EXPECT_EQ(rtl->FirstChild->Name, "System");
  ASSERT_NE(rtl->FirstChild->NextSibling, nullptr);
  EXPECT_EQ(rtl->FirstChild->NextSibling->Name, "Classes");
}

// A link tree of two packages, each with a unit or two, for the resolution tests.
const std::vector<Registration> kLibraryLinks = {
    {"#rtl", ""},
    {"#rtl.System", "rtl/system/index.html"},
    {"#rtl.System.TObject", "rtl/system/tobject.html"},
    {"#rtl.Classes", "rtl/classes/index.html"},
    {"#rtl.Classes.TList", "rtl/classes/tlist.html"},
    {"#rtl.Classes.TList.Add", "rtl/classes/tlist_add.html"},
    {"#rtl.Classes.TStrings", "rtl/classes/strings.html"},
    {"#lib", ""},
    {"#lib.Shapes", "lib/shapes/index.html"},
    {"#lib.Shapes.TShape", "lib/shapes_tshape.html"},
    {"#lib.TStrings", "lib/strings.html"},
    {"#lib.Widgets", "lib/widgets/index.html"},
    {"#lib.Widgets.TButton", "lib/widgets/tbutton.html"},
};

// Builds the trace expected from ResolveLink, one line per destination tried. Module System and
// destination #rtl give "ResolveLink(System - #rtl)... ", with a blank before the line end;
// without a module the name is empty.
std::string ResolveLines(const std::string& module, const std::vector<std::string>& destinations) {
  std::string text;
  for (const std::string& d : destinations) text += "ResolveLink(" + module + " - " + d + ")... \n";
  return Crlf(text);
}

TEST(ResolveLinkTest, AbsoluteDestinationsFallBackToTheEnclosingPath) {
  struct Case {
    std::string Destination;
    std::string Link;
    std::vector<std::string> Tried;
  };
  const std::vector<Case> cases = {
      {"#rtl.System.TObject", "rtl/system/tobject.html", {"#rtl.System.TObject"}},
      {"#RTL.system.tobject", "rtl/system/tobject.html", {"#RTL.system.tobject"}},
      {"#rtl.System.TObject.Free.Result",
       "rtl/system/tobject.html",
       {"#rtl.System.TObject.Free.Result", "#rtl.System.TObject.Free", "#rtl.System.TObject"}},
      {"#app.Main.TForm", "", {"#app.Main.TForm", "#app.Main", "#app"}},
      {"#rtl.Nothing", "", {"#rtl.Nothing", "#rtl"}},  // #rtl's own link is empty
      {"", "", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Destination);
    TQuilletEngine engine;
    RegisterAll(engine, kLibraryLinks);
    engine.OpenOwnPackage("rtl");
    SourceBuilder system(engine, "System");
    StdoutCapture capture;
    EXPECT_EQ(engine.ResolveLink(system.Module(), c.Destination), c.Link);
    EXPECT_EQ(capture.Text(), ResolveLines("System", c.Tried));
  }
}

TEST(ResolveLinkTest, WithoutAModuleEveryDestinationIsAbsolute) {
  TQuilletEngine engine;
  RegisterAll(engine, kLibraryLinks);
  StdoutCapture capture;
  // Neither name exists at the root, where the names begin with #. Dropping the last component of
  // .x leaves an empty destination, which is tried as well, so the two calls give four lines.
  EXPECT_EQ(engine.ResolveLink(nullptr, "TList.Add"), "");
  EXPECT_EQ(engine.ResolveLink(nullptr, ".x"), "");
  EXPECT_EQ(capture.Text(), ResolveLines("", {"TList.Add", "TList", ".x", ""}));
}

// A relative destination is put under the module, then under each top-level package, then under
// the used units from the last; if these fail, its last component is dropped and the round starts
// again. Each candidate also falls back to its own enclosing paths. A link found is accepted at
// once if it contains the destination, with dots turned into underscores and case ignored;
// otherwise the search goes on to the next candidate.
TEST(ResolveLinkTest, RelativeDestinationsTryTheModulePackagesAndUsedUnits) {
  struct Case {
    std::string Name;
    std::string Module;
    std::vector<std::string> Uses;
    std::string Destination;
    std::string Link;
    std::vector<std::string> Tried;
  };
  // Classes.TList shows the link test: rtl/classes/tlist.html lacks classes_tlist, so it is passed
  // over although the path exists, and the shortened Classes accepts rtl/classes/index.html.
  // TStrings is not in lib/strings.html either, but that is the last candidate, so its link is
  // returned. SystemUtils counts as beginning with System because the comparison is by text and
  // not by component.
  const std::vector<Case> cases = {
      {"under the module itself",
       "Classes",
       {},
       "TList",
       "rtl/classes/tlist.html",
       {"TList", "#rtl.Classes.TList"}},
      {"a destination that begins with the module's name goes under the package",
       "System",
       {},
       "SystemUtils.Foo",
       "",
       {"SystemUtils.Foo", "#rtl.SystemUtils.Foo", "#rtl.SystemUtils", "#rtl", "#rtl.SystemUtils.Foo",
        "#rtl.SystemUtils", "#rtl", "#lib.SystemUtils.Foo", "#lib.SystemUtils", "#lib", "SystemUtils",
        "#rtl.SystemUtils", "#rtl", "#rtl.SystemUtils", "#rtl", "#lib.SystemUtils", "#lib"}},
      {"the module's own name goes under the package; a dotted name must be in the link with \"_\"",
       "Classes",
       {},
       "Classes.TList",
       "rtl/classes/index.html",
       {"Classes.TList", "#rtl.Classes.TList", "#rtl.Classes.TList", "#lib.Classes.TList", "#lib.Classes",
        "#lib", "Classes", "#rtl.Classes"}},
      {"under a top-level package",
       "System",
       {},
       "Shapes.TShape",
       "lib/shapes_tshape.html",
       {"Shapes.TShape", "#rtl.System.Shapes.TShape", "#rtl.System.Shapes", "#rtl.System",
        "#rtl.Shapes.TShape", "#rtl.Shapes", "#rtl", "#lib.Shapes.TShape"}},
      {"through a used unit, the last listed first",
       "System",
       {"Shapes", "Classes"},
       "TList",
       "rtl/classes/tlist.html",
       {"TList", "#rtl.System.TList", "#rtl.System", "#rtl.TList", "#rtl", "#lib.TList", "#lib",
        "#rtl.Classes.TList"}},
      {"a used unit known only by name counts by its name",
       "Main",
       {"Widgets"},
       "TButton",
       "lib/widgets/tbutton.html",
       {"TButton", "#rtl.Main.TButton", "#rtl.Main", "#rtl", "#rtl.TButton", "#rtl", "#lib.TButton", "#lib",
        "#rtl.Widgets.TButton", "#rtl.Widgets", "#rtl", "#lib.Widgets.TButton"}},
      {"the fallback to the enclosing element",
       "System",
       {},
       "TObject.Free",
       "rtl/system/tobject.html",
       {"TObject.Free", "#rtl.System.TObject.Free", "#rtl.System.TObject", "#rtl.TObject.Free",
        "#rtl.TObject", "#rtl", "#lib.TObject.Free", "#lib.TObject", "#lib", "TObject",
        "#rtl.System.TObject"}},
      {"candidates their links do not name: the module's is dropped, the last one tried stands",
       "Classes",
       {},
       "TStrings",
       "lib/strings.html",
       {"TStrings", "#rtl.Classes.TStrings", "#rtl.TStrings", "#rtl", "#lib.TStrings"}},
      {"a dotted destination must be named with underscores",
       "Classes",
       {},
       "TList.Add",
       "rtl/classes/tlist_add.html",
       {"TList.Add", "#rtl.Classes.TList.Add"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TQuilletEngine engine;
    RegisterAll(engine, kLibraryLinks);
    engine.OpenOwnPackage("rtl");
    // Both units are made for each case, so Uses can name them and find a module. Widgets is not
    // made, so UseUnit leaves a placeholder and the name is tried under each top-level package.
    SourceBuilder shapes(engine, "Shapes");
    SourceBuilder classes(engine, "Classes");
    // Classes is already there and is reused, so that there are not two modules of that name.
    SourceBuilder* module = c.Module == "Classes" ? &classes : nullptr;
    std::unique_ptr<SourceBuilder> own;
    if (module == nullptr) {
      own = std::make_unique<SourceBuilder>(engine, c.Module);
      module = own.get();
    }
    for (const std::string& unit : c.Uses) module->UseUnit(unit);
    StdoutCapture capture;
    EXPECT_EQ(engine.ResolveLink(module->Module(), c.Destination), c.Link);
    EXPECT_EQ(capture.Text(), ResolveLines(c.Module, c.Tried));
  }
}

TEST(ResolveLinkTest, OnlyNamesBeginningWithHashArePutInFront) {
  // A module outside any package and a top-level link node that is no package: the names
  // they would put in front are not absolute paths, so only the package is tried.
  TQuilletEngine engine;
  // docs comes first among the top-level nodes, so a search that put its name in front would show
  // docs.TList in the trace before #rtl.TList.
  RegisterAll(engine, {{"docs", "docs/index.html"}, {"#rtl", ""}, {"#rtl.TList", "rtl/tlist.html"}});
  // No own package is opened, so Loose has no package whose name could lead its path.
  SourceBuilder loose(engine, "Loose");
  StdoutCapture capture;
  EXPECT_EQ(engine.ResolveLink(loose.Module(), "TList"), "rtl/tlist.html");
  EXPECT_EQ(engine.ResolveLink(loose.Module(), "Loose.TArray"), "");
  // One capture covers both calls: two lines for TList, then seven for Loose.TArray, which is
  // tried whole and then shortened to Loose.
  EXPECT_EQ(capture.Text(), ResolveLines("Loose", {"TList", "#rtl.TList", "Loose.TArray", "#rtl.Loose.TArray",
                                                   "#rtl.Loose", "#rtl", "Loose", "#rtl.Loose", "#rtl"}));
}

TEST(ResolveLinkTest, ALongDestinationNeedsNoDeepStack) {
  // Every component dropped is one more try; a recursion per try would not fit this stack.
  constexpr int kComponents = 1500;
  std::string destination = "#rtl";
  for (int i = 0; i < kComponents; ++i) destination += ".x";
  TQuilletEngine engine;
  RegisterAll(engine, {{"#rtl", "rtl/index.html"}});
  SourceBuilder system(engine, "System");
  StdoutCapture capture;
  std::string link;
  // 64 << 10 is 65536 bytes, which leaves about 43 for each of 1500 tries, too little for a call
  // frame each.
  engine_testing::RunOnSmallStack(64 << 10, [&] {
    link = engine.ResolveLink(system.Module(), destination);
    // substr(5) cuts off "#rtl." and leaves 1500 components. Put under #rtl, they fall back to
    // #rtl itself, whose link does not contain the destination but stands as the last one tried.
    link += "|" + engine.ResolveLink(system.Module(), destination.substr(5));
  });
  EXPECT_EQ(link, "rtl/index.html|rtl/index.html");
  const std::string output = capture.Text();
  // The absolute path and its enclosing paths; then the relative one, tried under #rtl.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), (kComponents + 1) + (1 + kComponents + 1));
}

TEST(LinkIsAbsoluteTest, KnowsTheThreePrefixesInAnyCase) {
  struct Case {
    std::string Link;
    bool Absolute;
  };
  const std::vector<Case> cases = {
      {"/rtl/index.html", true},
      {"HTTP://example.org/rtl", true},
      {"http://", true},
      {"MS-ITS:rtl.chm::/index.html", true},
      {"Ms-Its:x", true},
      {"a/b", false},
      {"", false},
      {"http:/x", false},
      {"ms-its", false},
      {"\\rtl", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkIsAbsolute(c.Link), c.Absolute) << c.Link;
}

// Element names are compared with their case, unlike the paths in the link tree, so Link is not a
// link. An empty node gives false from both tests.
TEST(LinkElementTest, NamesCountExactlyAndOnlyForElements) {
  rtl::xml::Document doc;
  rtl::xml::Node root = doc.CreateElement("descr");
  doc.SetDocumentElement(root);
  const rtl::xml::Node link = doc.CreateElement("link");
  const rtl::xml::Node capital = doc.CreateElement("Link");
  const rtl::xml::Node example = doc.CreateElement("example");
  root.AppendChild(link);
  root.AppendChild(capital);
  root.AppendChild(example);
  EXPECT_TRUE(IsLinkElement(link));
  EXPECT_FALSE(IsLinkElement(capital));
  EXPECT_FALSE(IsLinkElement(example));
  EXPECT_FALSE(IsLinkElement(rtl::xml::Node()));
  EXPECT_TRUE(IsExampleElement(example));
  EXPECT_FALSE(IsExampleElement(link));
  EXPECT_FALSE(IsExampleElement(rtl::xml::Node()));
  // The root element's parent is a real node, unlike the empty one above, so this covers a node
  // that exists but is no element.
  EXPECT_FALSE(IsLinkElement(doc.DocumentElement().Parent())) << "the document node";
}

}  // namespace
