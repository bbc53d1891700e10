// Description files read into the documentation engine's tree, and the lookups that find an
// element's documentation, its short description and an example's file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "classchart/quillet_engine.h"
#include "engine_test_support.h"
#include "rtl/exceptions.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using engine_testing::SourceBuilder;
using engine_testing::StdoutCapture;
using rtl::xml::Node;
using testing_support::Crlf;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// The documentation of a small run-time library and a shapes library.
const char kRtlDescriptions[] = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<descriptions>
  <package name="rtl">
    <short>Run-time library</short>
    <module name="System">
      <short>Basic types and routines</short>
      <element name="TObject.Free">
        <short>Frees an instance</short>
        <short>Frees the instance when it is not nil</short>
        <descr>Calls the destructor unless Self is nil.</descr>
        <errors>None.</errors>
        <seealso><link id="TObject.Destroy"/></seealso>
        <version>Available since 1.0</version>
        <example file="ex1"/>
        <example file="ex2"/>
      </element>
      <element name="TObject" link="#rtl.System.TRoot"/>
      <element name="TRoot" skip="1"><short>The root of all classes</short></element>
      <topic name="Memory">
        <short>Memory management</short>
        <topic name="Heap">
          <topic name="Blocks"/>
        </topic>
      </topic>
      <Element name="Ignored"/>
      <module name="Nested"/>
    </module>
    <topic name="Overview"><topic name="Conventions"/></topic>
    <MODULE name="Classes"/>
    <Package name="Inner"/>
  </package>
  <module name="Stray"/>
  <Package name="Other"/>
</descriptions>
)";

// Gives each test a scratch directory and a way to write description files into it. DocLookupTest
// derives from it, so dir_ and Write must stay usable from a subclass's SetUp.
class DescriptionFileTest : public ::testing::Test {
 protected:
  // Returns the full path so that the call can stand directly as the argument of
  // LoadDescriptionFile. Loops pass the same name for each case, so they depend on the new text
  // replacing the old file.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ / name;
    WriteFileBytes(path, text);
    return path;
  }

  // The names of a node's children, in chain order.
  static std::vector<std::string> ChildNames(const TDocNode* node) {
    std::vector<std::string> names;
    // Walks the chain through borrowed pointers, because FirstChild and NextSibling are owning
    // links and the tree must stay as it is. The names are copied out, so the result does not
    // depend on the nodes.
    for (const TDocNode* c = node->FirstChild.get(); c; c = c->NextSibling.get()) names.push_back(c->Name);
    return names;
  }

  ScratchDir dir_;
};

TEST_F(DescriptionFileTest, ReadsPackagesModulesElementsAndTopics) {
  TQuilletEngine engine;
  engine.LoadDescriptionFile(Write("rtl.xml", kRtlDescriptions), false);
  TDocNode* root = engine.DocTreeRoot.get();
  // A package's node is stored under its name with "#" in front, so "rtl" becomes "#rtl". The
  // top-level "Package" fails on letter case and the top-level "module" on its position, so
  // neither gets a node.
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"#rtl"})) << "only elements named exactly package";

  TDocNode* rtl = root->LookupPath("#rtl");
  ASSERT_NE(rtl, nullptr);
  // The count goes up once for each package element read, and here there is one. Nodes made from
  // plain elements stay at 0, as the check on TObject below shows.
  EXPECT_EQ(rtl->RefCount, 1);
  EXPECT_EQ(rtl->Node.GetAttribute("name"), "rtl");
  EXPECT_EQ(rtl->ShortDescription.TextContent(), "Run-time library");
  // New children stand in front of their older siblings.
  EXPECT_EQ(ChildNames(rtl), (std::vector<std::string>{"Overview", "System"}));
  TDocNode* system = rtl->LookupPath("System");
  ASSERT_NE(system, nullptr);
  // Traced through the file: "TObject.Free" first creates TObject, then TRoot is put in front,
  // then Memory. The later element "TObject" finds the existing node and neither adds a second one
  // nor moves it, hence Memory, TRoot, TObject.
  EXPECT_EQ(ChildNames(system), (std::vector<std::string>{"Memory", "TRoot", "TObject"}));

  // A dotted element name creates the inner node, with nothing recorded on it until its
  // own element comes.
  TDocNode* tobject = system->LookupPath("TObject");
  ASSERT_NE(tobject, nullptr);
  // The node was created while "TObject.Free" was read, yet its Node must be the element that
  // names TObject itself, not the one that only passed through it.
  EXPECT_EQ(tobject->Node.GetAttribute("name"), "TObject");
  EXPECT_EQ(tobject->Link, "#rtl.System.TRoot");
  EXPECT_FALSE(tobject->ShortDescription);
  EXPECT_FALSE(tobject->TopicFlag);
  EXPECT_EQ(tobject->RefCount, 0);

  // Lookups ignore letter case in every part of the path, unlike the reading of the file, where
  // "Element" and "MODULE" are not taken for "element" and "module".
  TDocNode* free = root->LookupPath("#RTL.system.tobject.FREE");
  ASSERT_NE(free, nullptr);
  // Node refers to the XML element, so its name attribute is the whole dotted name, although the
  // tree node stands for the last part, Free, below TObject.
  EXPECT_EQ(free->Node.GetAttribute("name"), "TObject.Free");
  EXPECT_EQ(free->ShortDescription.TextContent(), "Frees the instance when it is not nil")
      << "the last short";
  EXPECT_EQ(free->Descr.TextContent(), "Calls the destructor unless Self is nil.");
  EXPECT_EQ(free->ErrorsSection.TextContent(), "None.");
  // SeeAlso holds the section element itself, so the link is reached as its first child.
  EXPECT_EQ(free->SeeAlso.FirstChild().GetAttribute("id"), "TObject.Destroy");
  EXPECT_EQ(free->Version.TextContent(), "Available since 1.0");
  // Repeated elements follow two rules: a later short replaces an earlier one, while the first
  // example stays. Changing either rule alters which text or file is shown.
  EXPECT_EQ(free->FirstExampleElement.GetAttribute("file"), "ex1") << "the first example";
  EXPECT_EQ(free->Link, "");
  EXPECT_FALSE(free->SkipFlag);

  EXPECT_TRUE(system->LookupPath("TRoot")->SkipFlag);

  // Topics: under a module and under the package, with one level of sub-topics.
  struct Topic {
    std::string Path;
    bool Read;
  };
  // Counting from the module, Memory is level one, Heap is level two and Blocks is level three.
  // Reading stops after level two, so Blocks has no node. Conventions, at level two below the
  // package, is still read.
  for (const Topic& t : std::vector<Topic>{{"#rtl.System.Memory", true},
                                           {"#rtl.System.Memory.Heap", true},
                                           {"#rtl.System.Memory.Heap.Blocks", false},
                                           {"#rtl.Overview", true},
                                           {"#rtl.Overview.Conventions", true}}) {
    TDocNode* node = root->LookupPath(t.Path);
    if (!t.Read) {
      EXPECT_EQ(node, nullptr) << t.Path;
      // A topic that is not read has no node, so the checks below, which dereference it, must be
      // skipped.
      continue;
    }
    ASSERT_NE(node, nullptr) << t.Path;
    EXPECT_TRUE(node->TopicFlag) << t.Path;
  }
  EXPECT_EQ(root->LookupPath("#rtl.System.Memory")->ShortDescription.TextContent(), "Memory management");

  // What the format does not name is passed over.
  for (const char* absent : {"#rtl.System.Ignored", "#rtl.System.Nested", "#rtl.Classes", "#rtl.Inner",
                             "#Inner", "#Stray", "#Other", "Stray"})
    EXPECT_EQ(root->LookupPath(absent), nullptr) << absent;

  // This has to be an ASSERT, since the next lines index entry 0. The document list and the file
  // name list run in parallel: the same index stands for the same file in both.
  ASSERT_EQ(engine.DescriptionDocuments.Count(), 1u);
  EXPECT_EQ(engine.DescriptionFileNames[0], dir_ / "rtl.xml");
  EXPECT_EQ(engine.DescriptionDocuments[0]->BaseUri(), "file://" + dir_.Path() + "/rtl.xml");
}

TEST_F(DescriptionFileTest, OnlyTheValueOneSetsTheSkipFlag) {
  struct Case {
    std::string Attribute;
    bool Skip;
  };
  // The value is compared as a whole string. Without a declared type an XML attribute keeps its
  // leading space, so " 1" differs from "1", and since XML names depend on letter case, SKIP is
  // another attribute altogether.
  const std::vector<Case> cases = {{R"(skip="1")", true},     {R"(skip="yes")", false},
                                   {R"(skip="true")", false}, {R"(skip="0")", false},
                                   {R"(skip="")", false},     {"", false},
                                   {R"(skip=" 1")", false},   {R"(SKIP="1")", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Attribute);
    // A new engine for each case keeps a flag set by one row from showing up in the next, as all
    // rows document the same node #rtl.System.
    TQuilletEngine engine;
    engine.LoadDescriptionFile(Write("skip.xml", "<d><package name=\"rtl\"><module name=\"System\" " +
                                                     c.Attribute + "/></package></d>"),
                               false);
    TDocNode* node = engine.DocTreeRoot->LookupPath("#rtl.System");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->SkipFlag, c.Skip);
  }
}

TEST_F(DescriptionFileTest, AnElementWithoutANameIsRecordedOnItsParent) {
  TQuilletEngine engine;
  engine.LoadDescriptionFile(Write("anon.xml", R"(<d>
  <package><short>Unnamed package</short></package>
  <package name="rtl"><module name="System"><element link="#rtl.Classes"><short>On the module</short></element>
  </module></package></d>)"),
                             false);
  // A package with no name attribute still gets the "#" prefix, so its node is found under "#"
  // alone.
  EXPECT_EQ(engine.DocTreeRoot->LookupPath("#")->ShortDescription.TextContent(), "Unnamed package");
  TDocNode* system = engine.DocTreeRoot->LookupPath("#rtl.System");
  ASSERT_NE(system, nullptr);
  // An empty element name adds no step to the path, so the path ends at the module's own node and
  // the element's contents are recorded there.
  EXPECT_EQ(system->ShortDescription.TextContent(), "On the module");
  EXPECT_EQ(system->Link, "#rtl.Classes");
  // The element was read after the module and took its place as the node's source, so Node no
  // longer refers to the module element.
  EXPECT_EQ(system->Node.NodeName(), "element");
  // No child with an empty name may be created, or the text would be out of reach of a lookup for
  // the module.
  EXPECT_EQ(system->FirstChild, nullptr);
}

TEST_F(DescriptionFileTest, ASecondFileUpdatesNodesButKeepsTheFirstExample) {
  TQuilletEngine engine;
  const std::string first = Write("rtl.xml", kRtlDescriptions);
  const std::string second = Write("extra.xml", R"(<descriptions>
  <package name="lib"><module name="Shapes"/></package>
  <package name="rtl" link="#lib">
    <module name="System">
      <element name="TObject.Free">
        <descr>Replaced description.</descr>
        <example file="ex3"/>
      </element>
      <element name="TObject"/>
    </module>
  </package>
</descriptions>)");
  engine.LoadDescriptionFile(first, false);
  engine.LoadDescriptionFile(second, false);

  TDocNode* root = engine.DocTreeRoot.get();
  // The node for rtl already exists when the second file is read and keeps its place. Only lib is
  // new, and it goes in front.
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"#lib", "#rtl"}));
  TDocNode* rtl = root->LookupPath("#rtl");
  EXPECT_EQ(rtl->RefCount, 2) << "one for each package element read";
  EXPECT_EQ(rtl->Link, "#lib");
  EXPECT_EQ(rtl->ShortDescription.TextContent(), "Run-time library") << "absent in the second file: kept";

  TDocNode* free = root->LookupPath("#rtl.System.TObject.Free");
  // Node moves to the second document while the first example, checked below, stays in the first.
  // One tree node can thus refer into several documents, and the engine must keep all of them for
  // as long as the tree is used.
  EXPECT_TRUE(engine.DescriptionDocuments[1]->Owns(free->Node)) << "the later element";
  EXPECT_EQ(free->Descr.TextContent(), "Replaced description.");
  // Sections are replaced one by one: the second file gives a new descr but no short, so the short
  // from the first file remains.
  EXPECT_EQ(free->ShortDescription.TextContent(), "Frees the instance when it is not nil");
  EXPECT_EQ(free->FirstExampleElement.GetAttribute("file"), "ex1");
  EXPECT_TRUE(engine.DescriptionDocuments[0]->Owns(free->FirstExampleElement));
  // A link is treated differently from the sections: it is set from each element read, so an
  // element without the attribute clears a link recorded earlier, here "#rtl.System.TRoot".
  EXPECT_EQ(root->LookupPath("#rtl.System.TObject")->Link, "") << "the later element has no link";

  ASSERT_EQ(engine.DescriptionFileNames.Count(), 2u);
  EXPECT_EQ(engine.DescriptionFileNames[1], second);
}

TEST_F(DescriptionFileTest, ExampleFilesLieBesideTheirDescriptionFile) {
  struct Case {
    std::string File;
    std::string Expected;  // after the description file's directory
  };
  // ".pp" is added when the last part of the name has no dot. In "sub.d\ex1" the dot belongs to
  // the directory, so the result is "sub.d\ex1.pp", whereas the closing dot of "ex1." already
  // counts as an extension and nothing is added.
  const std::vector<Case> cases = {
      {"ex1", "ex1.pp"},
      {"ex1.txt", "ex1.txt"},
      {"sub.d\\ex1", "sub.d\\ex1.pp"},
      {"sub.d/ex1", "sub.d/ex1.pp"},
      {"a:b", "a:b.pp"},
      {"ex1.", "ex1."},
  };
  std::string elements;
  // The element number comes from the distance between c and the start of the vector, so c must
  // stay a reference. The third row becomes E2, and the loop below finds it by the same index.
  for (const Case& c : cases)
    elements += "<element name=\"E" + std::to_string(&c - cases.data()) + "\"><example file=\"" + c.File +
                "\"/></element>";
  // With no file attribute there is no name to extend, so the answer must be empty rather than the
  // directory followed by ".pp".
  elements += R"(<element name="NoFile"><example/></element>)";
  WriteFileBytes(dir_ / "rtl.xml",
                 "<d><package name=\"rtl\"><module name=\"System\">" + elements + "</module></package></d>");

  // The directory as it is written in the file name given, "\" and all.
  const std::string dosName = dir_.Path() + "\\rtl.xml";
  TQuilletEngine engine;
  // The file was written with "/" before its name but is given here with "\", so loading has to
  // accept both separators to find it.
  engine.LoadDescriptionFile(dosName, false);
  for (size_t i = 0; i < cases.size(); ++i) {
    TDocNode* node = engine.DocTreeRoot->LookupPath("#rtl.System.E" + std::to_string(i));
    ASSERT_NE(node, nullptr);
    // The directory is taken from the name passed to the load, up to and including its separator.
    // For "ex1" the result is the scratch path, "\" and "ex1.pp", with the backslash not turned
    // into "/".
    EXPECT_EQ(engine.ExampleFileName(node->FirstExampleElement), dir_.Path() + "\\" + cases[i].Expected)
        << cases[i].File;
  }
  EXPECT_EQ(engine.ExampleFileName(engine.DocTreeRoot->LookupPath("#rtl.System.NoFile")->FirstExampleElement),
            "");

  // An example of a document the engine did not load.
  rtl::xml::Document loose;
  Node example = loose.CreateElement("example");
  loose.SetDocumentElement(example);
  // The attribute is present on purpose: the empty answer then comes from the document being
  // unknown to the engine, not from a lack of a file name.
  example.SetAttribute("file", "ex1");
  EXPECT_EQ(engine.ExampleFileName(example), "");

  // A file name without a directory gives the bare example name.
  TQuilletEngine relative;
  char workingDir[4096];
  ASSERT_NE(getcwd(workingDir, sizeof workingDir), nullptr);
  // A bare "rtl.xml" is found only from inside the scratch directory. The working directory
  // belongs to the whole process, so the old one is saved first and restored right after the load.
  ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
  relative.LoadDescriptionFile("rtl.xml", false);
  ASSERT_EQ(chdir(workingDir), 0);
  // The name "rtl.xml" has no directory part to put in front, and the answer does not depend on
  // the working directory at the time of the call, which has changed since the load.
  EXPECT_EQ(relative.ExampleFileName(relative.DocTreeRoot->LookupPath("#rtl.System.E0")->FirstExampleElement),
            "ex1.pp");
}

TEST_F(DescriptionFileTest, WhitespaceOnlyTextIsKeptOnRequest) {
  const std::string file =
      Write("ws.xml", "<d>\n  <package name=\"rtl\">\n    <descr>\n    </descr>\n  </package>\n</d>\n");
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "dropped");
    TQuilletEngine engine;
    engine.LoadDescriptionFile(file, keep);
    TDocNode* rtl = engine.DocTreeRoot->LookupPath("#rtl");
    ASSERT_NE(rtl, nullptr);
    // The descr element is recorded either way; only its content differs. That content is a line
    // break and spaces, which becomes a text child when whitespace is kept and leaves the element
    // empty otherwise.
    ASSERT_TRUE(rtl->Descr);
    EXPECT_EQ(static_cast<bool>(rtl->Descr.FirstChild()), keep);
    // The base URI must be the same for both settings.
    EXPECT_EQ(engine.DescriptionDocuments[0]->BaseUri(), rtl::xml::FileNameToUri(file));
  }
}

TEST_F(DescriptionFileTest, AFileThatCannotBeReadAddsNothing) {
  struct Case {
    std::string Name;
    std::string Text;  // empty: no file at all
    bool Unreadable;   // EInOutError rather than EXMLReadError
  };
  // The two rows with a document type are well-formed XML, and the first even declares the entity
  // it uses, yet both must end in EXMLReadError. The last row uses an entity that is declared
  // nowhere.
  const std::vector<Case> cases = {
      {"missing", "", true},
      {"not well-formed", "<d><package name=\"rtl\"></d>", false},
      {"document type", "<!DOCTYPE d [<!ENTITY e \"x\">]><d><package name=\"&e;\"/></d>", false},
      {"external entity", "<!DOCTYPE d SYSTEM \"other.dtd\"><d><package name=\"rtl\"/></d>", false},
      {"undeclared entity", "<d><package name=\"&secret;\"/></d>", false},
  };
  for (const Case& c : cases) {
    for (bool keep : {false, true}) {
      SCOPED_TRACE(c.Name + (keep ? ", whitespace kept" : ""));
      const std::string file = dir_ / "bad.xml";
      // Every case uses the same path, so the file of the previous case has to go first. Otherwise
      // the row with no text would find a file to read.
      std::remove(file.c_str());
      if (!c.Text.empty()) WriteFileBytes(file, c.Text);
      TQuilletEngine engine;
      if (c.Unreadable)
        EXPECT_THROW(engine.LoadDescriptionFile(file, keep), EInOutError);
      else
        EXPECT_THROW(engine.LoadDescriptionFile(file, keep), EXMLReadError);
      EXPECT_EQ(engine.DescriptionDocuments.Count(), 0u);
      EXPECT_EQ(engine.DescriptionFileNames.Count(), 0u);
      // The row that is not well-formed opens a valid package rtl before the error. No node for it
      // may be left behind, so a failed load must leave the tree and both lists as they were.
      EXPECT_EQ(engine.DocTreeRoot->FirstChild, nullptr);
    }
  }
}

// Characters that Latin-1 cannot hold read as "?" in names and values as they do in text,
// whether the engine reads that markup or passes over it; the file is read whole.
TEST_F(DescriptionFileTest, CharactersBeyondLatin1ReadAsQuestionMarks) {
  // Each row places the character in a different spot: in values the engine uses, in an attribute
  // it does not use, and in the name of an element it passes over.
  struct Case {
    std::string Name;
    std::string Markup;  // inside <package name="rtl"><module name="System">
    std::string Path;    // of the node below #rtl.System that the markup documents
    std::string Link;
    bool Skip;
  };
  // One character of three bytes in UTF-8, the default encoding of a file without a declaration.
  // It turns into a single "?", not three, so the element "T" plus this character is found as
  // "T?".
  const std::string euro = "\xE2\x82\xAC";
  const std::vector<Case> cases = {
      {"link value", "<element name=\"TObject\" link=\"#rtl.System." + euro + "\"/>", "TObject",
       "#rtl.System.?", false},
      {"name value", "<element name=\"T" + euro + "\" skip=\"1\"/>", "T?", "", true},
      {"skip value", "<element name=\"TObject\" skip=\"1" + euro + "\"/>", "TObject", "", false},
      {"attribute not read", "<element name=\"TObject\" note=\"" + euro + "\" link=\"L\"/>", "TObject", "L",
       false},
      {"element not read", "<element name=\"TObject\" link=\"L\"><x" + euro + " a=\"" + euro + "\"/></element>",
       "TObject", "L", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TQuilletEngine engine;
    // The element Last follows the tested markup, so finding it afterwards shows that reading did
    // not stop at the character.
    engine.LoadDescriptionFile(Write("u.xml", "<d><package name=\"rtl\"><module name=\"System\">" + c.Markup +
                                                   "<element name=\"Last\"/></module></package></d>"),
                               false);
    const TDocNode* node = engine.DocTreeRoot->LookupPath("#rtl.System." + c.Path);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Link, c.Link);
    // In the skip row the value reads as "1?", which is not "1", so the flag stays off. The
    // character is replaced, not dropped, since dropping it would turn the flag on.
    EXPECT_EQ(node->SkipFlag, c.Skip);
    EXPECT_NE(engine.DocTreeRoot->LookupPath("#rtl.System.Last"), nullptr) << "read past it";
  }
}

TEST_F(DescriptionFileTest, DeepFilesNeedNoDeepStack) {
  // An element named by a very long dotted path, and a description nested very deep.
  constexpr int kDepth = 50000;
  std::string path = "C0";
  // Each part names a node one level below the previous, giving C0.C1 and so on. The names repeat
  // every ten levels, but they lie on different levels and so stay separate nodes.
  for (int i = 1; i < kDepth; ++i) path += ".C" + std::to_string(i % 10);
  std::string nested;
  for (int i = 0; i < kDepth; ++i) nested += "<p>";
  for (int i = 0; i < kDepth; ++i) nested += "</p>";
  const std::string file =
      Write("deep.xml", "<d><package name=\"rtl\"><module name=\"System\"><element name=\"" + path +
                            "\"><descr>" + nested + "</descr></element></module></package></d>");
  // The engine lives inside the function that runs on the small stack, so loading, lookup and also
  // the destruction of the tree and the document must all manage without deep recursion.
  engine_testing::RunOnSmallStack(engine_testing::kSmallStackBytes, [&] {
    TQuilletEngine engine;
    engine.LoadDescriptionFile(file, true);
    TDocNode* deep = engine.DocTreeRoot->LookupPath("#rtl.System." + path);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->Node.GetAttribute("name"), path);
    EXPECT_TRUE(deep->Descr.FirstChild());
  });
}

// ---- Lookups ----

const char kLookupDescriptions[] = R"(<descriptions>
  <package name="rtl">
    <module name="System">
      <element name="TObject"><short>The base class</short></element>
      <element name="TObject.Free"><short>Frees the instance</short></element>
      <element name="#x"/>
      <element name="TAlias" link="TObject"><short>Its own short text</short></element>
      <element name="TBare" link="#rtl.System.TPlain"><short>Not shown</short></element>
      <element name="TPlain"/>
      <element name="TDangling" link="Nowhere"><short>Dangling</short></element>
    </module>
    <topic name="#x"/>
  </package>
  <package name="lib">
    <module name="Classes"><element name="TList"/></module>
    <module name="UnitA"><element name="TThing"/></module>
    <module name="UnitB"><element name="TThing"/></module>
  </package>
</descriptions>
)";

// Adds an engine that has already read the lookup descriptions. The file stays in the scratch
// directory as lookup.xml, so a test that needs several engines can load it again.
class DocLookupTest : public DescriptionFileTest {
 protected:
  void SetUp() override { engine_.LoadDescriptionFile(Write("lookup.xml", kLookupDescriptions), false); }

  // Builds a readable label from the XML element behind a node: the parent's name, a dot and its
  // own name. The element "TObject.Free" in module System gives "System.TObject.Free". Topics get
  // their own form, so the topic "#x" and the element "#x" cannot be mistaken for each other.
  std::string PathOf(const TDocNode* node) {
    if (node == nullptr) return "(none)";
    // Every node of the fixture was read from an element (a topic shows as #topic).
    const std::string name = node->Node.GetAttribute("name");
    const Node parent = node->Node.Parent();
    const std::string parentName = parent.GetAttribute("name");
    return node->Node.NodeName() == "topic" ? "#topic " + name : parentName + "." + name;
  }

  TQuilletEngine engine_;
};

TEST_F(DocLookupTest, LookupDocEntryFollowsTheElementsRootPath) {
  // Opening the own package makes #rtl the root of the paths of the elements declared below, and
  // takes a second reference on the documentation node that the load created.
  engine_.OpenOwnPackage("rtl");
  ASSERT_NE(engine_.PackageDocEntry, nullptr);
  EXPECT_EQ(engine_.PackageDocEntry->RefCount, 2) << "the package element and the own package";
  SourceBuilder system(engine_, "System");
  TPasClassType* tobject = system.DeclareClass("TObject", okClass);
  ElementRef<TPasProcedure> made = engine_.MakeElementPlainOf<TPasProcedure>("Free", tobject, "system.pp", 12);
  // The plain pointer has to be taken before the holder is moved into the member list, because the
  // move hands the reference over. The holder is then used again for the next member.
  TPasProcedure* free = made.Get();
  tobject->MemberList.Add(std::move(made));
  made = engine_.MakeElementPlainOf<TPasProcedure>("Missing", tobject, "system.pp", 13);
  TPasProcedure* missing = made.Get();
  tobject->MemberList.Add(std::move(made));
  // A type known only by its name is looked up by that name.
  system.UseUnit("Classes");  // known only by name
  ElementRef<TPasUnresolvedTypeRef> holder =
      engine_.MakeElementPlainOf<TPasUnresolvedTypeRef>("TList", nullptr, "", 0);
  TPasElement* byName = holder.Get();

  EXPECT_EQ(engine_.LookupDocEntry(free), engine_.DocTreeRoot->LookupPath("#rtl.System.TObject.Free"));
  EXPECT_EQ(engine_.LookupDocEntry(tobject), engine_.DocTreeRoot->LookupPath("#rtl.System.TObject"));
  EXPECT_EQ(engine_.LookupDocEntry(system.Module()), engine_.DocTreeRoot->LookupPath("#rtl.System"));
  // The reference has no parent and so no path from a package. Its name is searched for instead:
  // TList is tried in the used unit Classes, which is found in package lib as #lib.Classes.TList.
  EXPECT_EQ(engine_.LookupDocEntry(byName), engine_.DocTreeRoot->LookupPath("#lib.Classes.TList"));
  EXPECT_EQ(engine_.LookupDocEntry(nullptr), nullptr);

  // The warning for an element of a package without documentation, only when asked for.
  ElementRef<TPasModule> looseHolder = engine_.MakeElementPlainOf<TPasModule>("Loose", nullptr, "", 0);
  TPasModule* loose = looseHolder.Get();
  // Capturing starts before the warning is switched on, so a line printed by the first lookup
  // would also show up in the comparison.
  StdoutCapture capture;
  EXPECT_EQ(engine_.LookupDocEntry(missing), nullptr);
  engine_.WarnMissingDoc = true;
  EXPECT_EQ(engine_.LookupDocEntry(missing), nullptr);
  EXPECT_EQ(engine_.LookupDocEntry(loose), nullptr);
  EXPECT_EQ(engine_.LookupDocEntry(free), engine_.DocTreeRoot->LookupPath("#rtl.System.TObject.Free"));
  // Four lookups give exactly one line: the first runs with the warning off, Loose was made
  // without a parent package, and Free is found. Only the second lookup of Missing reports, with
  // the full path it tried.
  EXPECT_EQ(capture.Text(),
            Crlf("No documentation node found for identifier : #rtl.System.TObject.Missing\n"));
}

// A module that lies in a package the engine does not know, so that its root path begins
// with the package's name.
class PackagedModule {
 public:
  // The elements are made without an engine, so this module does not become the engine's current
  // one. The package's list takes over the reference, and module_ is kept as a plain pointer to
  // the same module.
  PackagedModule(const std::string& package, const std::string& module)
      : package_(NewElement<TPasPackage>(package, nullptr)) {
    ElementRef<TPasModule> made = NewElement<TPasModule>(module, package_.Get());
    module_ = made.Get();
    package_->ModuleList.Add(std::move(made));
  }
  // The pointer is valid only while this object lives, since package_ keeps the module alive.
  TPasModule* Module() const { return module_; }

 private:
  ElementRef<TPasPackage> package_;
  TPasModule* module_;
};

TEST_F(DocLookupTest, LookupDocEntryByNameTriesItsPlacesInOrder) {
  struct Case {
    std::string Name;
    std::string OwnPackage;         // "" for none
    bool Reference;                 // with the reference module #rtl.System
    std::vector<std::string> Uses;  // of the current module
    std::string Lookup;
    std::string Found;
  };
  // The rows for "#x" belong together. With the reference module it is found as a child of System.
  // Without one nothing is found, although package rtl has a topic of that name. The two TThing
  // rows swap the order of the units to show that the later one wins.
  const std::vector<Case> cases = {
      {"empty name", "rtl", true, {}, "", "(none)"},
      {"absolute", "", false, {}, "#rtl.System.TObject", "System.TObject"},
      {"absolute, other letter case", "", false, {}, "#RTL.system.TObject.free", "System.TObject.Free"},
      {"in the own package", "rtl", false, {}, "System.TObject", "System.TObject"},
      {"not in an own package without documentation", "mine", false, {}, "TObject", "(none)"},
      {"under the reference module", "mine", true, {}, "TObject.Free", "System.TObject.Free"},
      {"an absolute name also under the reference module", "", true, {}, "#x", "System.#x"},
      {"an absolute name is never tried under the top-level nodes", "", false, {}, "#x", "(none)"},
      {"a relative name under the top-level nodes", "", false, {}, "Classes.TList", "Classes.TList"},
      {"through the used units", "", false, {"Classes"}, "TList", "Classes.TList"},
      {"a used unit listed later first", "", false, {"UnitA", "UnitB"}, "TThing", "UnitB.TThing"},
      {"and the other way round", "", false, {"UnitB", "UnitA"}, "TThing", "UnitA.TThing"},
      {"the used units of the reference module do not count", "", true, {}, "TList", "(none)"},
      {"nowhere", "rtl", true, {"Classes"}, "TMissing", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The own package and the current module are state of the engine, so each row starts with a
    // new one instead of engine_.
    TQuilletEngine engine;
    engine.LoadDescriptionFile(dir_ / "lookup.xml", false);
    if (!c.OwnPackage.empty()) engine.OpenOwnPackage(c.OwnPackage);
    PackagedModule reference("rtl", "System");
    reference.Module()->InterfacePart = NewElement<TInterfaceSection>("", reference.Module());
    // The reference module uses Classes in every row. The row that looks up TList with no units of
    // the current module must still find nothing, which shows that this list is not searched.
    reference.Module()->InterfacePart->AppendUsedUnit("Classes");
    SourceBuilder current(engine, "Main");
    for (const std::string& unit : c.Uses) current.UseUnit(unit);
    // The used units searched are those of the engine's last module, so the rows mean what they
    // say only if that is Main and not the reference module.
    ASSERT_EQ(engine.LastModule, current.Module());
    EXPECT_EQ(PathOf(engine.LookupDocEntryByName(c.Reference ? reference.Module() : nullptr, c.Lookup)),
              c.Found);
  }
}

TEST_F(DocLookupTest, ShortDescriptionsFollowOneLink) {
  engine_.OpenOwnPackage("rtl");
  SourceBuilder system(engine_, "System");
  struct Case {
    std::string Name;
    std::string Short;  // "(none)" when there is none
    std::string Followed;
  };
  // TAlias and TBare have short texts of their own, but a link that resolves takes precedence:
  // TAlias shows the text of TObject, and TBare shows none because TPlain has none. TDangling's
  // link leads nowhere, so its own text is used.
  const std::vector<Case> cases = {
      {"TObject", "The base class", "(none)"}, {"TAlias", "The base class", "System.TObject"},
      {"TBare", "(none)", "System.TPlain"},  // the linked node has no short text
      {"TDangling", "Dangling", "(none)"},     {"TPlain", "(none)", "(none)"},
      {"TNothing", "(none)", "(none)"},
  };
  // Turns an empty node into "(none)", so that no description and an empty description do not
  // compare as equal.
  const auto text = [](Node n) { return n ? n.TextContent() : std::string("(none)"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPasClassType* cls = system.DeclareClass(c.Name, okClass);
    // The module name is part of the path because no reference module is given; "System.TAlias" is
    // then found in the own package rtl. For TNothing the result is null, which FollowDocLink has
    // to accept.
    TDocNode* node = engine_.LookupDocEntryByName(nullptr, "System." + c.Name);
    EXPECT_EQ(PathOf(engine_.FollowDocLink(node)), c.Followed);
    EXPECT_EQ(text(engine_.LookupShortDescription(cls)), c.Short);
    // The search by name must agree with the search by element above, including the rule about
    // links.
    EXPECT_EQ(text(engine_.LookupShortDescriptionByName(system.Module(), c.Name)), c.Short);
  }
  EXPECT_EQ(engine_.FollowDocLink(nullptr), nullptr);
  // Without an element, or with neither a module nor a name, the result is an empty node that
  // tests as false, so callers can check it without guarding the call.
  EXPECT_FALSE(engine_.LookupShortDescription(nullptr));
  EXPECT_FALSE(engine_.LookupShortDescriptionByName(nullptr, ""));
}

}  // namespace
