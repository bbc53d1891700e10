// Content files: what SaveContentFile writes byte for byte, what LoadContentFile builds and
// binds, the lines it skips, and files saved from a parsed unit read back into a fresh engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classchart/quillet_engine.h"
#include "engine_test_support.h"
#include "frontend/parser/parse_entry.h"
#include "rtl/exceptions.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using engine_testing::Shared;
using engine_testing::SourceBuilder;
using engine_testing::StdoutCapture;
using testing_support::Crlf;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Makes an element of class T inside cls and moves the owning reference into the class's member
// list. The raw pointer it returns stays usable as long as that list holds the member, so callers
// may go on to set fields such as ReaderName.
template <typename T>
T* AddMember(TQuilletEngine& engine, TPasClassType* cls, const std::string& name,
             TPasMemberVisibility visibility) {
  ElementRef<T> member = engine.MakeElementOf<T>(name, cls, visibility, "system.pp", 0);
  // Taken before the move below, after which the local reference can no longer be relied on.
  T* added = member.Get();
  cls->MemberList.Add(std::move(member));
  return added;
}

// Builds a type alias among the declarations of the source's unit and hands the ownership over to
// the builder. The target may be a shared class of the unit, or an element that belongs to no
// module, as for TUnknownAlias.
TPasAliasType* DeclareAlias(TQuilletEngine& engine, SourceBuilder& source, const std::string& name,
                            ElementRef<TPasType> target) {
  ElementRef<TPasAliasType> alias =
      engine.MakeElementPlainOf<TPasAliasType>(name, source.Declarations(), "", 0);
  alias->Target = std::move(target);
  TPasAliasType* declared = alias.Get();
  source.DeclareOther(std::move(alias));
  return declared;
}

// A type reference that carries nothing but a name, without a parent or a target. It makes the
// writer find the class by name: "IUnknown" and also "iunknown" must come out as
// #rtl.System.IUnknown.
ElementRef<TPasType> ByName(TQuilletEngine& engine, const std::string& name) {
  return engine.MakeElementPlainOf<TPasUnresolvedTypeRef>(name, nullptr, "", 0);
}

// The package #rtl with a unit System of classes in every form the writer knows, a unit
// without classes, a program, and a unit whose class has an ancestor known only by name.
void BuildLibrary(TQuilletEngine& engine) {
  // The package is named "#rtl" from here on, and it is what decides which link nodes and which
  // classes SaveContentFile writes. The node #lib registered below therefore has no line in the
  // expected file.
  engine.OpenOwnPackage("rtl");
  engine.RegisterLink("#rtl", "rtl/index.html");
  engine.RegisterLink("#rtl.System", "rtl/system/index.html");
  engine.RegisterLink("#rtl.System.TObject", "rtl/system/tobject.html");
  // An empty link is still written with the blank after the name, as "   Free " with three blanks
  // of indent for the third level below #rtl.
  engine.RegisterLink("#rtl.System.TObject.Free", "");
  engine.RegisterLink("#rtl.Classes", "rtl/classes/index.html");
  engine.RegisterLink("#lib", "lib/index.html");
  // A top-level node whose name differs from the package's only in letter case.
  TLinkNode* last = engine.LinkTreeRoot->FirstChild.get();
  while (last->NextSibling) last = last->NextSibling.get();
  // Hung on the end of the sibling chain by hand. The expected file has no line for it, so the
  // writer must compare the package name with regard to letter case.
  last->NextSibling = std::make_unique<TLinkNode>("#RTL", "other.html");

  SourceBuilder system(engine, "System");
  // A class without an ancestor is written with the root class as its ancestor. For TObject that
  // is TObject itself, hence the line that names the same path twice.
  TPasClassType* tobject = system.DeclareClass("TObject", okClass);
  AddMember<TPasProcedure>(engine, tobject, "Free", visPublic);
  // An interface without an ancestor falls back to IUnknown in the same way, and again names
  // itself.
  TPasClassType* iunknown = system.DeclareClass("IUnknown", okInterface);
  TPasClassType* istream =
      system.DeclareClassWithAncestor("IStream", okInterface, ByName(engine, "IUnknown"));
  AddMember<TPasProcedure>(engine, istream, "Read", visPublic);
  TPasAliasType* baseAlias =
      DeclareAlias(engine, system, "TBaseAlias", Shared<TPasType>(tobject));
  TPasAliasType* streamAlias =
      DeclareAlias(engine, system, "TStreamAlias", Shared<TPasType>(istream));
  // An alias of a class outside every module: the bare name of the target.
  TPasAliasType* unknownAlias =
      DeclareAlias(engine, system, "TUnknownAlias", NewElement<TPasClassType>("IUnknown", nullptr));
  // The ancestor is the alias and not the class behind it. The writer puts the target in
  // parentheses after the alias path: "#rtl.System.TBaseAlias(#rtl.System.TObject)".
  TPasClassType* persistent = system.DeclareClassWithAncestor("TPersistent", okClass, Shared(baseAlias));
  // An okObject has no root class to fall back to, so its line ends with the blank after the path.
  TPasClassType* point = system.DeclareClass("TPoint", okObject);
  AddMember<TPasVariable>(engine, point, "X", visPrivate);
  AddMember<TPasVariable>(engine, point, "Y", visPrivate);
  TPasClassType* data = system.DeclareClass("TData", okObject);
  // With no ancestor but one interface, the list after the blank starts with the comma:
  // ",#rtl.System.IStream". The first place belongs to the ancestor even when it is empty.
  data->ImplementedInterfaces.Share(istream);
  TPasClassType* list = system.DeclareClassWithAncestor("TList", okClass, Shared(persistent));
  list->ImplementedInterfaces.Share(istream);
  // Differs from the declaration in letter case. The file must show the spelling of the declared
  // class, #rtl.System.IUnknown.
  list->ImplementedInterfaces.Add(ByName(engine, "iunknown"));
  list->ImplementedInterfaces.Share(streamAlias);
  list->ImplementedInterfaces.Share(unknownAlias);
  AddMember<TPasVariable>(engine, list, "FItems", visPrivate);
  // Strict private has a digit of its own: the line is "6VFCount", where plain private gives
  // "1VFItems".
  AddMember<TPasVariable>(engine, list, "FCount", visStrictPrivate);
  TPasProperty* count = AddMember<TPasProperty>(engine, list, "Count", visPublic);
  // Only the presence of an accessor reaches the file. A reader gives the letter r and a writer
  // gives w, so this property is written as "3PCount rw" without the names FCount and SetCount.
  count->ReaderName = "FCount";
  count->WriterName = "SetCount";
  TPasProperty* items = AddMember<TPasProperty>(engine, list, "Items", visPublished);
  items->ReaderName = "GetItem";
  // A stored clause adds the letter s after those of the accessors. Items has a reader but no
  // writer, which gives "rs".
  items->StoredText = "HasItems";
  // With no accessor and no stored clause the line ends right after the name, without a blank.
  AddMember<TPasProperty>(engine, list, "Capacity", visPublic);
  AddMember<TPasConst>(engine, list, "DefaultSize", visPublic);  // a kind of variable: written as M
  AddMember<TPasFunction>(engine, list, "Add", visPublic);
  // The same alias is used here as an ancestor and in TList as an interface, and the expected
  // lines differ: the target is the bare IUnknown here but the full #rtl.System.IUnknown there.
  // The bare form cannot be resolved when the file is read back.
  system.DeclareClassWithAncestor("TOdd", okClass, Shared(unknownAlias));
  (void)iunknown;

  // Classes and the program Demo declare no class, so neither leaves a trace in the class section.
  // Classes still has a link line, because a link was registered for it.
  SourceBuilder classes(engine, "Classes");
  SourceBuilder demo(engine, "Demo", true);
  SourceBuilder extra(engine, "Extra");
  // TBar is declared nowhere, so the writer can only repeat the name as it stands, without a path.
  extra.DeclareClass("TExtra", okClass, "TBar");
}

// In the link section the number of leading blanks is the depth of the node, and the link follows
// the name after a blank. In the class section a line starting with # holds the class path, a
// blank, then the ancestor and the interfaces separated by commas. The member lines below it start
// with a visibility digit and a kind letter: V for a variable, M for a method, P for a property.
// In "4PItems rs", 4 stands for published and rs for the accessors.
const char kLibraryFile[] =
    "# Quillet Content File\n"
    ":link tree\n"
    "#rtl rtl/index.html\n"
    " System rtl/system/index.html\n"
    "  TObject rtl/system/tobject.html\n"
    "   Free \n"
    " Classes rtl/classes/index.html\n"
    "\n"
    ":classes\n"
    "#rtl.System.TObject #rtl.System.TObject\n"
    "3MFree\n"
    "#rtl.System.IUnknown #rtl.System.IUnknown\n"
    "#rtl.System.IStream #rtl.System.IUnknown\n"
    "3MRead\n"
    "#rtl.System.TPersistent #rtl.System.TBaseAlias(#rtl.System.TObject)\n"
    "#rtl.System.TPoint \n"
    "1VX\n"
    "1VY\n"
    "#rtl.System.TData ,#rtl.System.IStream\n"
    "#rtl.System.TList #rtl.System.TPersistent,#rtl.System.IStream,#rtl.System.IUnknown,"
    "#rtl.System.TStreamAlias(#rtl.System.IStream),#rtl.System.TUnknownAlias(#rtl.System.IUnknown)\n"
    "1VFItems\n"
    "6VFCount\n"
    "3PCount rw\n"
    "4PItems rs\n"
    "3PCapacity\n"
    "3MDefaultSize\n"
    "3MAdd\n"
    "#rtl.System.TOdd #rtl.System.TUnknownAlias(IUnknown)\n"
    "#rtl.Extra.TExtra TBar\n";

// The same package read back and saved again: every member has the default visibility and
// every class is a class, so those without an ancestor now name the root class.
const char kLibraryFileReadBack[] =
    "# Quillet Content File\n"
    ":link tree\n"
    "#rtl rtl/index.html\n"
    " System rtl/system/index.html\n"
    "  TObject rtl/system/tobject.html\n"
    "   Free \n"
    " Classes rtl/classes/index.html\n"
    "\n"
    ":classes\n"
    "#rtl.System.TObject #rtl.System.TObject\n"
    "0MFree\n"
    "#rtl.System.IUnknown #rtl.System.TObject\n"
    "#rtl.System.IStream #rtl.System.IUnknown\n"
    "0MRead\n"
    "#rtl.System.TPersistent #rtl.System.TBaseAlias(#rtl.System.TObject)\n"
    "#rtl.System.TPoint #rtl.System.TObject\n"
    "0VX\n"
    "0VY\n"
    "#rtl.System.TData #rtl.System.TObject,#rtl.System.IStream\n"
    "#rtl.System.TList #rtl.System.TPersistent,#rtl.System.IStream,#rtl.System.IUnknown,"
    "#rtl.System.TStreamAlias(#rtl.System.IStream),#rtl.System.TUnknownAlias(#rtl.System.IUnknown)\n"
    "0VFItems\n"
    "0VFCount\n"
    "0PCount rw\n"
    "0PItems rs\n"
    "0PCapacity\n"
    "0MDefaultSize\n"
    "0MAdd\n"
    "#rtl.System.TOdd #rtl.System.TObject\n"
    "#rtl.Extra.TExtra #rtl.System.TObject\n";

// Gives the tests a scratch directory and short ways to write, load and save a content file in it.
// Texts in the tests use plain line feeds; Write and the expected values turn them into CR LF
// through Crlf, while Save returns the raw bytes, so that a wrong line end makes a comparison
// fail.
class ContentFileTest : public ::testing::Test {
 protected:
  // Returns the full path, ready to be passed to Load. A second call with the same name replaces
  // the first file.
  std::string Write(const std::string& name, const std::string& lfText) {
    const std::string path = dir_ / name;
    WriteFileBytes(path, Crlf(lfText));
    return path;
  }
  // Loads the file into the engine and returns what the loading wrote to standard output.
  static std::string Load(TQuilletEngine& engine, const std::string& file, const std::string& prefix = "") {
    // Must exist before the loading starts, since the warnings go straight to standard output. If
    // LoadContentFile throws, unwinding destroys the capture and the exception goes on to the
    // test.
    StdoutCapture capture;
    engine.LoadContentFile(file, prefix);
    return capture.Text();
  }
  std::string Save(TQuilletEngine& engine, const std::string& name) {
    const std::string path = dir_ / name;
    engine.SaveContentFile(path);
    return ReadFileBytes(path);
  }

  // GoogleTest makes a new fixture object for each test, so file names need to be distinct only
  // within one test.
  ScratchDir dir_;
};

// The whole text is compared at once, so the order of classes and members, the trailing blanks and
// the line ends all count.
TEST_F(ContentFileTest, SavesTheOwnPackageByteForByte) {
  TQuilletEngine engine;
  BuildLibrary(engine);
  EXPECT_EQ(Save(engine, "rtl.cnt"), Crlf(kLibraryFile));
}

TEST_F(ContentFileTest, WithoutAnOwnPackageOnlyTheHeadIsWritten) {
  TQuilletEngine engine;
  engine.RegisterLink("#rtl", "rtl/index.html");
  // The link node #rtl is registered, yet it is not written, because no package has been opened to
  // which it could belong. The class section is left out together with its heading.
  EXPECT_EQ(Save(engine, "none.cnt"), Crlf("# Quillet Content File\n:link tree\n"));
  // The directory does not exist, so the file cannot be created, and that must surface as the
  // run-time library's I/O exception.
  EXPECT_THROW(engine.SaveContentFile(dir_ / "missing/dir/x.cnt"), EInOutError);
}

// The first round loses something: visibilities and the kinds of structure are not restored, and
// unresolved names are dropped. The second file therefore differs from the first. From then on
// nothing more may change, which the third engine shows.
TEST_F(ContentFileTest, ReadsBackIntoAFreshEngineAndSavesTheSameAfterASecondRound) {
  TQuilletEngine original;
  BuildLibrary(original);
  const std::string first = dir_ / "first.cnt";
  original.SaveContentFile(first);

  TQuilletEngine fresh;
  // Opened before loading so that the classes read under #rtl belong to the own package. Without
  // it the saving below would write the head alone.
  fresh.OpenOwnPackage("rtl");
  // The two bare names in the file cause the two warnings: IUnknown as the alias target in the
  // line of TOdd, and TBar as the ancestor of TExtra. Both classes stay without an ancestor and
  // are then saved with #rtl.System.TObject.
  EXPECT_EQ(Load(fresh, first),
            Crlf("Warning: creating alias IUnknown for #rtl.System.TUnknownAlias failed!\n"
                 "Warning : ancestor class TBar of class TExtra could not be resolved\n"));
  EXPECT_EQ(Save(fresh, "second.cnt"), Crlf(kLibraryFileReadBack));

  TQuilletEngine third;
  third.OpenOwnPackage("rtl");
  // Silent this time, since the second file names the root class where the first held names that
  // could not be resolved.
  EXPECT_EQ(Load(third, dir_ / "second.cnt"), "");
  EXPECT_EQ(Save(third, "third.cnt"), Crlf(kLibraryFileReadBack));

  // What the reader built: classes with their members, bound to what the file names.
  TPasClassType* list = fresh.LookupContentClass("#rtl.system.tlist");
  // The path was given in lower case although the file says TList, so the lookup must ignore
  // letter case.
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->StructKind, okClass);
  EXPECT_EQ(list->Parent, fresh.LookupModule("System")->InterfacePart.Get());
  ASSERT_NE(list->Ancestor, nullptr);
  // The ancestor is the very object made for the line of TPersistent, not a copy or a stand-alone
  // reference by name.
  EXPECT_EQ(list->Ancestor.Get(), fresh.LookupContentClass("#rtl.System.TPersistent"));
  // The interfaces keep the order of the file, which the index checks below rely on.
  ASSERT_EQ(list->ImplementedInterfaces.size(), 4u);
  EXPECT_EQ(list->ImplementedInterfaces[0], fresh.LookupContentClass("#rtl.System.IStream"));
  EXPECT_EQ(list->ImplementedInterfaces[1], fresh.LookupContentClass("#rtl.System.IUnknown"));
  TPasAliasType* streamAlias = fresh.LookupContentAlias("#rtl.System.TStreamAlias");
  ASSERT_NE(streamAlias, nullptr);
  EXPECT_EQ(list->ImplementedInterfaces[2], streamAlias);
  // The alias must lead to the same IStream object that the list names directly as its first
  // interface.
  EXPECT_EQ(streamAlias->Target.Get(), list->ImplementedInterfaces[0]);
  EXPECT_EQ(streamAlias->Visibility, visPublic);
  EXPECT_EQ(streamAlias->Parent, list->Parent);

  // The accessor texts default to empty, so a row needs them only for a property that has flags in
  // the file.
  struct Member {
    std::string Name;
    TPTreeElement Class;
    std::string Reader = {}, Writer = {}, Stored = {};
  };
  // The file says only that an accessor exists, so the reader fills in the text "<dummy>" for each
  // flag letter: "rw" sets the reader and the writer, "rs" the reader and the stored text. That is
  // enough for the next saving to write the same flags. DefaultSize was a constant and Add a
  // function, but both were written as M and come back as plain procedures.
  const std::vector<Member> members = {
      {"FItems", ClassRef<TPasVariable>},
      {"FCount", ClassRef<TPasVariable>},
      {"Count", ClassRef<TPasProperty>, "<dummy>", "<dummy>", ""},
      {"Items", ClassRef<TPasProperty>, "<dummy>", "", "<dummy>"},
      {"Capacity", ClassRef<TPasProperty>},
      {"DefaultSize", ClassRef<TPasProcedure>},
      {"Add", ClassRef<TPasProcedure>},
  };
  ASSERT_EQ(list->MemberList.size(), members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    const TPasElement* member = list->MemberList[i];
    SCOPED_TRACE(members[i].Name);
    EXPECT_EQ(member->Name, members[i].Name);
    EXPECT_EQ(member->ClassType(), members[i].Class);
    EXPECT_EQ(member->Parent, list);
    // The visibility digit is not applied on reading. FCount was written with 6 and Items with 4,
    // and both have the default visibility here, which is why the second file shows 0 for every
    // member.
    EXPECT_EQ(member->Visibility, visDefault);
    // The accessor fields exist only on a property, so the exact class is checked before the cast.
    if (member->IsExactly<TPasProperty>()) {
      const auto* property = static_cast<const TPasProperty*>(member);
      EXPECT_EQ(property->ReaderName, members[i].Reader);
      EXPECT_EQ(property->WriterName, members[i].Writer);
      EXPECT_EQ(property->StoredText, members[i].Stored);
    }
  }
  EXPECT_EQ(fresh.LookupContentClass("#rtl.System.TObject")->Ancestor, nullptr) << "itself: not bound";
}

// A class TFoo of #lib.Shapes naming the ancestor TBar and the interface IBaz, with those
// two declared before it, after it, in an earlier file, in a module of the own package, or
// nowhere.
TEST_F(ContentFileTest, BindsAncestorsAndInterfacesKnownWhenTheSectionEnds) {
  // TFoo names one ancestor and one interface, so each case exercises both kinds of binding with a
  // single class line.
  const std::string foo = "#lib.Shapes.TFoo #lib.Shapes.TBar,#lib.Shapes.IBaz\n";
  const std::string bar = "#lib.Shapes.TBar #rtl.System.TObject\n";
  const std::string baz = "#lib.Shapes.IBaz #rtl.System.IUnknown\n";
  const std::string head = "# Quillet Content File\n:classes\n";
  const std::string warnBar =
      "Warning : ancestor class #lib.Shapes.TBar of class TFoo could not be resolved\n";
  // The reader words the warning for an interface in the same way as for an ancestor.
  const std::string warnBaz =
      "Warning : ancestor class #lib.Shapes.IBaz of class TFoo could not be resolved\n";
  // No case provides the package #rtl, so TBar and IBaz themselves never find their ancestors.
  // These two lines appear whenever a file with bar and baz is the one whose output is checked, in
  // the order in which the two class lines stand.
  const std::string warnRoots =
      "Warning : ancestor class #rtl.System.TObject of class TBar could not be resolved\n"
      "Warning : ancestor class #rtl.System.IUnknown of class IBaz could not be resolved\n";
  struct Case {
    std::string Name;
    std::vector<std::string> Files;  // loaded in order; the last holds TFoo
    bool OwnShapes;                  // TBar and IBaz declared in the own package's Shapes
    bool Bound;
    std::string Output;  // of the last file
  };
  // "both after" works only if binding waits until the whole section has been read. For "in an
  // earlier file" the expected output is empty because the warnings about the roots came with the
  // first file. In "in an earlier section of the same file" they belong to the output, as both
  // sections are read by one loading.
  const std::vector<Case> cases = {
      {"both before", {head + bar + baz + foo}, false, true, warnRoots},
      {"both after", {head + foo + bar + baz}, false, true, warnRoots},
      {"in an earlier file", {head + bar + baz, head + foo}, false, true, ""},
      {"in an earlier section of the same file",
       {head + bar + baz + "\n:classes\n" + foo},
       false,
       true,
       warnRoots},
      {"declared in the own package", {head + foo}, true, true, ""},
      {"unknown", {head + foo}, false, false, warnBar + warnBaz},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new engine for each case, since classes from an earlier case would otherwise resolve the
    // names that "unknown" expects to be missing.
    TQuilletEngine engine;
    TPasClassType* ownBar = nullptr;
    TPasClassType* ownBaz = nullptr;
    std::unique_ptr<SourceBuilder> shapes;
    // The package has to be open before the builder declares the unit, so that its classes are
    // found under #lib.Shapes, the same path that the file uses.
    if (c.OwnShapes) {
      engine.OpenOwnPackage("lib");
      shapes = std::make_unique<SourceBuilder>(engine, "Shapes");
      ownBar = shapes->DeclareClass("TBar", okClass);
      ownBaz = shapes->DeclareClass("IBaz", okInterface);
    }
    // Overwritten by each loading, so that after the loop it holds the output of the last file.
    std::string output;
    for (size_t i = 0; i < c.Files.size(); ++i)
      output = Load(engine, Write("f" + std::to_string(i) + ".cnt", c.Files[i]));
    EXPECT_EQ(output, Crlf(c.Output));
    TPasClassType* tfoo = engine.LookupContentClass("#lib.Shapes.TFoo");
    ASSERT_NE(tfoo, nullptr);
    TPasClassType* tbar = engine.LookupContentClass("#lib.Shapes.TBar");
    TPasClassType* ibaz = engine.LookupContentClass("#lib.Shapes.IBaz");
    if (c.OwnShapes) {
      // Looking up the path gives the class declared in the source. The reader must bind to it and
      // not make a second one of the same name.
      EXPECT_EQ(tbar, ownBar);
      EXPECT_EQ(ibaz, ownBaz);
    }
    if (!c.Bound) {
      // An ancestor that could not be resolved leaves the reference null, and an interface that
      // could not be resolved is left out of the list. No placeholder is kept for either.
      EXPECT_EQ(tfoo->Ancestor, nullptr);
      EXPECT_TRUE(tfoo->ImplementedInterfaces.empty());
      continue;
    }
    ASSERT_NE(tbar, nullptr);
    EXPECT_EQ(tfoo->Ancestor.Get(), tbar);
    ASSERT_EQ(tfoo->ImplementedInterfaces.size(), 1u);
    EXPECT_EQ(tfoo->ImplementedInterfaces[0], ibaz);
    // RefCount is one less than the number of holders. A TBar read from a file has three, the
    // section, TFoo and the reader, which gives 2. One declared in the source is not held by the
    // reader, which leaves two holders and gives 1.
    EXPECT_EQ(tbar->RefCount, 1 + (c.OwnShapes ? 0 : 1)) << "the section's, TFoo's and the reader's own";
  }
}

TEST_F(ContentFileTest, AliasEntriesMakeOneAliasAtTheirPath) {
  TQuilletEngine engine;
  // TCircle names the alias and its target before the line of TShape has been read, so aliases too
  // can be made only once the section is complete. TOval repeats the entry of TCircle exactly,
  // while TSquare has the same alias name in another module.
  const std::string output =
      Load(engine, Write("alias.cnt",
                         "# Quillet Content File\n"
                         ":classes\n"
                         "#lib.Shapes.TCircle #lib.Shapes.TBaseShape(#lib.Shapes.TShape)\n"
                         "#lib.Shapes.TShape \n"
                         "#lib.Shapes.TSquare #lib.Base.TBaseShape(#lib.Shapes.TShape)\n"
                         "#lib.Shapes.TOval #lib.Shapes.TBaseShape(#lib.Shapes.TShape)\n"
                         "#lib.Shapes.TSelf #lib.Shapes.TSelfAlias(#lib.Shapes.TSelf)\n"
                         "#lib.Shapes.TLost ,#lib.Shapes.ILost(#lib.Nowhere.ILost)\n"
                         "#lib.Shapes.TBadPath #lib.TNoName(#lib.Shapes.TShape)\n"));
  // Three ways for an alias entry to fail. TSelf would be reached as its own ancestor through the
  // alias, ILost has a target that is declared nowhere, and #lib.TNoName has no part left for a
  // name once the package and the module are taken off. The message gives the target first and the
  // alias path second.
  EXPECT_EQ(output, Crlf("Warning: creating alias #lib.Shapes.TSelf for #lib.Shapes.TSelfAlias failed!\n"
                         "Warning: creating alias #lib.Nowhere.ILost for #lib.Shapes.ILost failed!\n"
                         "Warning: creating alias #lib.Shapes.TShape for #lib.TNoName failed!\n"));
  TPasClassType* shape = engine.LookupContentClass("#lib.Shapes.TShape");
  TPasAliasType* alias = engine.LookupContentAlias("#lib.Shapes.TBaseShape");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->Target.Get(), shape);
  EXPECT_EQ(alias->Name, "TBaseShape");
  EXPECT_EQ(alias->Visibility, visPublic);
  TPasModule* shapes = engine.LookupModule("Shapes");
  ASSERT_NE(shapes, nullptr);
  EXPECT_EQ(alias->Parent, shapes->InterfacePart.Get());
  // The list holds just this alias, so the entry of TOval reused the one made for TCircle, and the
  // refused TSelfAlias and ILost left nothing behind in the module.
  EXPECT_EQ(shapes->InterfacePart->TypeMembers(), (std::vector<TPasElement*>{alias})) << "made once";
  EXPECT_EQ(engine.LookupContentClass("#lib.Shapes.TCircle")->Ancestor.Get(), alias);
  EXPECT_EQ(engine.LookupContentClass("#lib.Shapes.TOval")->Ancestor.Get(), alias);
  // Another path makes another alias, in the module it names.
  TPasAliasType* other = engine.LookupContentAlias("#lib.Base.TBaseShape");
  // The module Base has no class line in the file. It came into being only because the alias path
  // names it.
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, alias);
  EXPECT_EQ(engine.LookupContentClass("#lib.Shapes.TSquare")->Ancestor.Get(), other);
  // Four holders, the section, the reader and the two aliases TBaseShape of Shapes and Base, give
  // a count of 3, one less than the holders.
  EXPECT_EQ(shape->RefCount, 1 + 2) << "the section's, the reader's and one for each alias";
  // Held by the section, TCircle and TOval, three in all, which again gives one less.
  EXPECT_EQ(alias->RefCount, 2) << "the section's and one for each class bound to it";
  EXPECT_EQ(engine.LookupContentClass("#lib.Shapes.TSelf")->Ancestor, nullptr);
  // A failed interface entry is dropped entirely; a null entry in the list would be found by any
  // code that walks it.
  EXPECT_TRUE(engine.LookupContentClass("#lib.Shapes.TLost")->ImplementedInterfaces.empty());
}

TEST_F(ContentFileTest, ReadsLinksWithTheirPrefixAfterTheExistingOnes) {
  TQuilletEngine engine;
  engine.RegisterLink("#app", "app/index.html");
  // Only the first blank separates the name from the link, so the link of TShape keeps the blanks
  // inside it. Draw has no blank at all and TCircle nothing after it; both end up with an empty
  // link.
  const std::string file = Write("links.cnt",
                                 "# Quillet Content File\n"
                                 ":link tree\n"
                                 "#lib lib/index.html\n"
                                 " Shapes lib/shapes/index.html\n"
                                 "  TShape lib/shapes/tshape.html with blanks\n"
                                 "   Draw\n"
                                 "  TCircle \n"
                                 " Base\n");
  EXPECT_EQ(Load(engine, file, "http://docs/"), "");
  // Reading the same file again does not merge with the nodes already there: a second #lib node
  // with its own subtree goes to the end of the top level.
  EXPECT_EQ(Load(engine, file, ""), "");

  std::vector<std::string> top;
  for (const TLinkNode* n = engine.LinkTreeRoot->FirstChild.get(); n; n = n->NextSibling.get())
    top.push_back(n->Name + "=" + n->Link);
  EXPECT_EQ(top, (std::vector<std::string>{"#app=app/index.html", "#lib=http://docs/lib/index.html",
                                           "#lib=lib/index.html"}));
  struct Case {
    std::string Path;
    std::string Link;
  };
  // With two #lib nodes present the lookup answers from the first, so the expected links all carry
  // the prefix of the first loading. A node with an empty link gives the prefix alone.
  for (const Case& c :
       std::vector<Case>{{"#lib.Shapes", "http://docs/lib/shapes/index.html"},
                         {"#lib.Shapes.TShape", "http://docs/lib/shapes/tshape.html with blanks"},
                         {"#lib.Shapes.TShape.Draw", "http://docs/"},
                         {"#lib.Shapes.TCircle", "http://docs/"},
                         {"#lib.Base", "http://docs/"}})
    EXPECT_EQ(engine.LookupAbsoluteLink(c.Path), c.Link) << c.Path;

  // Saved again, the links carry the prefix inside them.
  engine.OpenOwnPackage("lib");
  // Neither node of the name #lib was made by opening the package; the writer picks the top-level
  // nodes by name and so writes both subtrees.
  const std::string saved = Save(engine, "saved.cnt");
  EXPECT_NE(saved.find(Crlf("#lib http://docs/lib/index.html\n Shapes http://docs/lib/shapes/index.html\n")),
            std::string::npos);
  EXPECT_NE(saved.find(Crlf("#lib lib/index.html\n")), std::string::npos)
      << "both top-level nodes of the name";
}

// A file of many link sections: the top-level nodes of each go after all that came before,
// in file order, also when the file is read a second time. Where they go is found once for
// each file, not by a walk along the top level for every section: a 2.5 MB file of 100,000
// sections took 10 s to read.
TEST_F(ContentFileTest, ManyLinkSectionsAppendTheirNodesInFileOrder) {
  // Large enough that a walk along the top level for each section would show clearly in the count
  // checked at the end.
  constexpr int kSections = 20000;
  std::string text = "# Quillet Content File\n";
  for (int i = 0; i < kSections; ++i) {
    const std::string n = std::to_string(i);
    // Each section has one top-level node with one child and is closed by a blank line, so the
    // reader has to find the place to append to anew or remember it.
    text += ":link tree\n#p" + n + " p" + n + "/index.html\n Unit" + n + " p" + n + "/unit.html\n\n";
  }
  const std::string file = Write("sections.cnt", text);
  TQuilletEngine engine;
  engine.RegisterLink("#app", "app/index.html");
  EXPECT_EQ(Load(engine, file), "");
  // The other prefix makes the nodes of the second reading distinguishable from those of the
  // first, although their names are the same.
  EXPECT_EQ(Load(engine, file, "2/"), "");

  std::vector<std::string> expected = {"#app app/index.html"};
  for (const std::string prefix : {"", "2/"})
    for (int i = 0; i < kSections; ++i) {
      const std::string n = std::to_string(i);
      expected.push_back("#p" + n + " " + prefix + "p" + n + "/index.html Unit" + n + " " + prefix + "p" + n +
                         "/unit.html");
    }
  std::vector<std::string> top;
  // Child names and links are folded into the entry of their top-level node, so a child attached
  // to the wrong parent changes the text as much as a wrong order would.
  for (const TLinkNode* n = engine.LinkTreeRoot->FirstChild.get(); n; n = n->NextSibling.get()) {
    std::string entry = n->Name + " " + n->Link;
    for (const TLinkNode* child = n->FirstChild.get(); child; child = child->NextSibling.get())
      entry += " " + child->Name + " " + child->Link;
    top.push_back(entry);
  }
  EXPECT_EQ(top, expected);
  // The one node there before the first reading, and the 1 + kSections before the second.
  EXPECT_EQ(engine.ContentLinksPassed(), kSections + 2u);
}

TEST_F(ContentFileTest, SkipsLinesTheFormatDoesNotAllow) {
  TQuilletEngine engine;
  const std::string output = Load(engine, Write("odd.cnt",
                                                "# Quillet Content File\n"
                                                ":link tree\n"
                                                " Orphan orphan.html\n"  // indented before any node
                                                "#lib lib/index.html\n"
                                                "   TooDeep deep.html\n"  // three levels down at once
                                                " Shapes lib/shapes/index.html\n"
                                                "  TShape lib/shapes/tshape.html\n"
                                                "    TooDeep deep.html\n"
                                                " Base lib/base/index.html\n"
                                                "\n"
                                                ":classes\n"
                                                "3MStray\n"  // before the first class line
                                                "#lib.Shapes.TNoBlank\n"
                                                "3MLost\n"  // belongs to the class line without blank
                                                "#lib.Shapes.TShape \n"
                                                "3MDraw\n"
                                                "\n"
                                                ":unknown\n"
                                                "#lib.Shapes.TSkipped \n"
                                                "3MSkipped\n"
                                                "\n"
                                                "#lib.Shapes.TComment \n"
                                                ":classes\n"
                                                "#lib.Shapes.TLast \n"));
  // Lines that do not fit are passed over without a warning.
  EXPECT_EQ(output, "");
  std::vector<std::string> paths;
  // Collects the paths of all nodes with an explicit stack, starting from the nameless root, whose
  // empty path is not recorded.
  std::vector<std::pair<const TLinkNode*, std::string>> pending = {{engine.LinkTreeRoot.get(), ""}};
  while (!pending.empty()) {
    // A copy and not a reference, because the pop on the next line destroys the entry.
    auto [node, path] = pending.back();
    pending.pop_back();
    if (!path.empty()) paths.push_back(path);
    for (const TLinkNode* c = node->FirstChild.get(); c; c = c->NextSibling.get())
      pending.push_back({c, path.empty() ? c->Name : path + "." + c->Name});
  }
  // The stack visits the last child first, so the paths are sorted to compare them independently
  // of that order.
  std::sort(paths.begin(), paths.end());
  // Both nodes that sit two levels too deep are missing, while Base, which comes back up from a
  // deeper level, is accepted and attached to #lib.
  EXPECT_EQ(paths, (std::vector<std::string>{"#lib", "#lib.Base", "#lib.Shapes", "#lib.Shapes.TShape"}));

  TPasModule* shapes = engine.LookupModule("Shapes");
  ASSERT_NE(shapes, nullptr);
  std::vector<std::string> classes;
  for (const TPasElement* cls : shapes->InterfacePart->ClassMembers()) classes.push_back(cls->Name);
  // TSkipped stands in an unknown section, and TComment follows a blank line that has ended the
  // section, so neither becomes a class. TLast shows that a new heading starts the reading of
  // classes again.
  EXPECT_EQ(classes, (std::vector<std::string>{"TShape", "TLast"}));
  const TPasClassType* shape = engine.LookupContentClass("#lib.Shapes.TShape");
  // Only Draw follows an accepted class line. Stray has no class before it, and Lost must not fall
  // to a neighbouring class after its own line was refused.
  ASSERT_EQ(shape->MemberList.size(), 1u);
  EXPECT_EQ(shape->MemberList[0]->Name, "Draw");
}

TEST_F(ContentFileTest, AnInvalidMemberKindEndsTheReadingAndBindsNothingOfItsSection) {
  TQuilletEngine engine;
  // TShape is made known by a file of its own first. If TCircle has no ancestor afterwards, the
  // reason can only be that binding did not take place, not that the name was missing.
  Load(engine, Write("base.cnt", "# Quillet Content File\n:classes\n#lib.Shapes.TShape \n"));
  const std::string file = Write("bad.cnt",
                                 "# Quillet Content File\n"
                                 ":classes\n"
                                 "#lib.Shapes.TCircle #lib.Shapes.TShape\n"
                                 "3MDraw\n"
                                 "3XRadius\n"
                                 "#lib.Shapes.TNever #lib.Shapes.TShape\n");
  // EInOutError is caught ahead of Exception because it derives from it; in the other order the
  // general handler would take both and the first could not be told apart.
  try {
    engine.LoadContentFile(file, "");
    FAIL() << "no exception";
  } catch (const EInOutError&) {
    FAIL() << "the wrong exception";
  } catch (const Exception& e) {
    // The class name pins the exact class, since the handler would also accept other classes
    // derived from Exception.
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), "Invalid member type: X");
  }
  TPasClassType* circle = engine.LookupContentClass("#lib.Shapes.TCircle");
  ASSERT_NE(circle, nullptr) << "what was read before stays";
  EXPECT_EQ(circle->MemberList.size(), 1u);
  // Binding is done at the end of the section, and the exception leaves the reader before that
  // point.
  EXPECT_EQ(circle->Ancestor, nullptr);
  // Its line stands after the invalid one and was never reached.
  EXPECT_EQ(engine.LookupContentClass("#lib.Shapes.TNever"), nullptr);

  // A member line that ends after the visibility digit has no kind letter, and that is an error
  // too, not a line to skip.
  EXPECT_THROW(Load(engine, Write("short.cnt", "# Quillet Content File\n:classes\n#lib.Shapes.TA \n3\n")),
               Exception);
}

TEST_F(ContentFileTest, FilesWithoutContentAndOtherLineEnds) {
  TQuilletEngine engine;
  try {
    engine.LoadContentFile(dir_ / "absent.cnt", "");
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File not found: " + dir_ / "absent.cnt");
  }
  // An empty file and one with nothing but headings are both accepted and leave the engine as it
  // was, without link nodes or packages.
  for (const std::string& text : {std::string(), std::string("# Quillet Content File\r\n:link tree\r\n")}) {
    WriteFileBytes(dir_ / "empty.cnt", text);
    EXPECT_EQ(Load(engine, dir_ / "empty.cnt"), "");
    EXPECT_EQ(engine.LinkTreeRoot->FirstChild, nullptr);
    EXPECT_TRUE(engine.PackageList.empty());
  }
  // Lines ended by CR alone, and a Ctrl-Z that ends the file.
  WriteFileBytes(
      dir_ / "cr.cnt",
      "# Quillet Content File\r:link tree\r#lib lib.html\r\r:classes\r#lib.Shapes.TShape \r3MDraw\r"
      "\x1a#lib.Shapes.TAfterEnd \r");
  // Two CRs in a row make the blank line that ends the link section, so the heading of the classes
  // after it must be recognised as usual.
  EXPECT_EQ(Load(engine, dir_ / "cr.cnt"), "");
  EXPECT_EQ(engine.LookupAbsoluteLink("#lib"), "lib.html");
  ASSERT_NE(engine.LookupContentClass("#lib.Shapes.TShape"), nullptr);
  EXPECT_EQ(engine.LookupContentClass("#lib.Shapes.TShape")->MemberList.size(), 1u);
  // The line stands after the Ctrl-Z, where the text ends for the reader although the file has
  // more bytes.
  EXPECT_EQ(engine.LookupContentClass("#lib.Shapes.TAfterEnd"), nullptr);
}

// A link line that holds what the reader takes as the end of a line or of the file, or a name
// that the reader would cut at a blank, would read back as other nodes and lose the ones
// after it: the file is not written at all, and the error names the node by its path.
TEST_F(ContentFileTest, ALinkNodeThatWouldNotReadBackIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::string Name;
    std::string Path;  // registered with the link
    std::string Link;
    std::string Named;  // the node as the message names it
    // The default fits the cases with a line end or a Ctrl-Z; those with a blank in the name give
    // their own reason.
    std::string Why = "holds a line end or an end-of-file mark";
  };
  // The paths lie under #rtl, because only nodes of the own package are written and could be
  // refused. The line feed in "Odd\nName" is expected as #10 in the message, which keeps the
  // message on one line.
  const std::vector<Case> cases = {
      {"line feed in a link", "#rtl.System.TObject.Destroy", "a.html\n#rtl.Extra x",
       "#rtl.System.TObject.Destroy"},
      {"carriage return in a link", "#rtl.System.TCr", "b.html\rmore", "#rtl.System.TCr"},
      {"both in a link", "#rtl.TBoth", "\r\n", "#rtl.TBoth"},
      {"Ctrl-Z in a link", "#rtl.Classes.TZ", "c\x1a.html", "#rtl.Classes.TZ"},
      {"line feed in a name", "#rtl.System.Odd\nName", "d.html", "#rtl.System.Odd#10Name"},
      {"a name that starts with a blank", "#rtl. Lead", "e.html", "#rtl. Lead",
       "has an empty name or one with a blank"},
      {"a blank inside a name", "#rtl.Classes.Two Words", "f.html", "#rtl.Classes.Two Words",
       "has an empty name or one with a blank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TQuilletEngine engine;
    BuildLibrary(engine);
    engine.RegisterLink(c.Path, c.Link);
    const std::string file = dir_ / "refused.cnt";
    // A file that is already there shows when the check happens. If the writer opened the file
    // first and checked later, this text would be gone by the time of the exception.
    WriteFileBytes(file, "what was there before");
    try {
      engine.SaveContentFile(file);
      ADD_FAILURE() << "saved";
    } catch (const EInOutError& e) {
      // An I/O error would mean that the writing itself failed, so it is kept apart from the
      // refusal, which has the general class.
      ADD_FAILURE() << e.Message();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Content file not written: link node \"" + c.Named + "\" " + c.Why);
    }
    EXPECT_EQ(ReadFileBytes(file), "what was there before");
  }
  // Other control characters stay in their line and read back as they were.
  TQuilletEngine engine;
  BuildLibrary(engine);
  // A tab and the character 1 are neither line ends nor an end-of-file mark, so the link must
  // survive both ways unchanged.
  engine.RegisterLink("#rtl.Classes.TTab", "tab\there\x01");
  Save(engine, "tab.cnt");
  TQuilletEngine fresh;
  Load(fresh, dir_ / "tab.cnt");
  EXPECT_EQ(fresh.LookupAbsoluteLink("#rtl.Classes.TTab"), "tab\there\x01");
  EXPECT_EQ(fresh.LookupAbsoluteLink("#rtl.System.TObject"), "rtl/system/tobject.html");
}

TEST_F(ContentFileTest, ADeepLinkTreeIsWrittenAndReadWhole) {
  // Far more than eight levels, and deeper than a recursion per level would go on this stack.
  constexpr int kDepth = 4000;
  // The stack has 256 << 10 = 262144 bytes, which leaves about 65 bytes for each of the 4000
  // levels, too little for a call per level. Both engines are destroyed inside the function as
  // well, so the freeing of the tree has to manage with the same stack.
  engine_testing::RunOnSmallStack(256 << 10, [&] {
    TQuilletEngine engine;
    engine.OpenOwnPackage("lib");
    engine.RegisterLink("#lib", "lib.html");
    TLinkNode* node = engine.LinkTreeRoot->FirstChild.get();
    for (int i = 0; i < kDepth; ++i) {
      // Each node is hung directly under the one before, which leaves the tree a single chain
      // without siblings.
      node->FirstChild = std::make_unique<TLinkNode>("L" + std::to_string(i), "l" + std::to_string(i));
      node = node->FirstChild.get();
    }
    // A sibling at the greatest depth, so that the writer and the reader must also go on sideways
    // there and not only down.
    node->NextSibling = std::make_unique<TLinkNode>("Beside", "");
    const std::string saved = Save(engine, "deep.cnt");

    TQuilletEngine fresh;
    fresh.OpenOwnPackage("lib");
    fresh.LoadContentFile(dir_ / "deep.cnt", "");
    EXPECT_EQ(Save(fresh, "deep2.cnt"), saved);
    const TLinkNode* deepest = fresh.LinkTreeRoot->FirstChild.get();
    int depth = 0;
    while (deepest->FirstChild) {
      deepest = deepest->FirstChild.get();
      ++depth;
    }
    // Counted from #lib down along the first children, which takes 4000 steps to reach L3999.
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(deepest->Link, "l" + std::to_string(kDepth - 1));
  });
}

TEST_F(ContentFileTest, AncestorsNamedInARingAreBoundAndFreed) {
  // Leak detection in the sanitizer build sees a ring that keeps its classes alive.
  TQuilletEngine engine;
  // TA holds TB, TB holds TAlias and TAlias holds TA, so reference counts alone would never bring
  // any of the three to zero. TC names itself both as ancestor and as interface, the shortest ring
  // there is.
  Load(engine, Write("ring.cnt",
                     "# Quillet Content File\n:classes\n"
                     "#lib.Shapes.TA #lib.Shapes.TB\n"
                     "#lib.Shapes.TB #lib.Shapes.TAlias(#lib.Shapes.TA)\n"
                     "#lib.Shapes.TC #lib.Shapes.TC,#lib.Shapes.TC\n"));
  TPasClassType* a = engine.LookupContentClass("#lib.Shapes.TA");
  TPasClassType* b = engine.LookupContentClass("#lib.Shapes.TB");
  EXPECT_EQ(a->Ancestor.Get(), b);
  EXPECT_EQ(b->Ancestor.Get(), engine.LookupContentAlias("#lib.Shapes.TAlias"));
  // The interface entry is refused just as the ancestor entry is for a class that names itself, as
  // TObject does.
  EXPECT_TRUE(engine.LookupContentClass("#lib.Shapes.TC")->ImplementedInterfaces.empty()) << "itself";
}

TEST_F(ContentFileTest, SplitQualifiedPathFindsOrMakesPackageAndModule) {
  TQuilletEngine engine;
  engine.OpenOwnPackage("rtl");
  SourceBuilder system(engine, "System");
  // Create decides whether a missing package or module is made or reported as not found.
  struct Case {
    std::string Path;
    bool Create;
    std::string Package, Module, Name;  // "" for a part not found
  };
  // The cases share one engine, so their order matters. #lib.Shapes.TShape is first not found,
  // then made, and then found without Create. The first failing case for Classes shows that a
  // known package is not reported when the module is missing. Loose has no package part: it
  // becomes a module in a package with an empty name.
  const std::vector<Case> cases = {
      {"#rtl.System.TObject.Free", false, "#rtl", "System", "TObject.Free"},
      {"#RTL.system.TObject", false, "#rtl", "System", "TObject"},
      {"#rtl.System", false, "#rtl", "System", ""},
      {"#rtl.Classes.TList", false, "", "", ""},
      {"#lib.Shapes.TShape", false, "", "", ""},
      {"#rtl.Classes.TList", true, "#rtl", "Classes", "TList"},
      {"#lib.Shapes.TShape", true, "#lib", "Shapes", "TShape"},
      {"#lib.Shapes.TShape", false, "#lib", "Shapes", "TShape"},
      {"Loose", true, "", "Loose", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path + (c.Create ? " (create)" : ""));
    const TQuilletEngine::ContentPath split = engine.SplitQualifiedPath(c.Path, c.Create);
    EXPECT_EQ(split.Package != nullptr ? split.Package->Name : "", c.Package);
    EXPECT_EQ(split.Module != nullptr ? split.Module->Name : "", c.Module);
    // The checks below need a module. For a case that is expected to find none, the comparison
    // above has already settled the result.
    if (split.Module == nullptr) continue;
    EXPECT_EQ(split.Module->Parent, split.Package);
    // A module made by the split has its interface part at once, ready to take the classes and
    // aliases read for it.
    EXPECT_NE(split.Module->InterfacePart, nullptr);
    EXPECT_EQ(split.Name, c.Name);
  }
  // The unit built from source is found as it is, and not doubled by a module of the same name.
  EXPECT_EQ(engine.SplitQualifiedPath("#rtl.System", false).Module, system.Module());
  std::vector<std::string> packages;
  for (const TPasPackage* p : engine.PackageList) packages.push_back(p->Name);
  // The packages stand in the order in which they were first needed, and the repeated paths add
  // nothing.
  EXPECT_EQ(packages, (std::vector<std::string>{"#rtl", "#lib", ""}));
  EXPECT_EQ(engine.LookupModule("Shapes")->Parent, engine.PackageList[1]);
}

// ---- A package parsed from source ----

const char kWidgetsUnit[] = R"(unit Widgets;

{ Widgets drawn on a canvas; the base classes come from units that are not read here. }

interface

uses
  Classes, Controls;

type
  TWidgetStyle = (wsFlat, wsRaised, wsSunken);

  IWidgetHost = interface
    ['{8E1D2C3A-0B4F-4E55-9A61-3C2B1D0E4F57}']
    procedure Invalidate;
    function GetHandle: Integer;
  end;

  TWidget = class(TComponent, IWidgetHost)
  private
    FStyle: TWidgetStyle;
    FCaption: string;
    procedure SetCaption(const Value: string);
  protected
    procedure Paint; virtual;
  public
    constructor Create(AOwner: TComponent); override;
    procedure Invalidate;
    function GetHandle: Integer;
    property Caption: string read FCaption write SetCaption;
  published
    property Style: TWidgetStyle read FStyle write FStyle stored True;
  end;

  TWidgetClass = class of TWidget;

  TButtonWidget = class(TWidget)
  public
    procedure Click; virtual;
  end;

  TBaseWidget = TWidget;

  TPanelWidget = class(TBaseWidget)
  end;

  TLabelWidget = class
    FText: string;
  end;

  TWidgetPoint = object
    X, Y: Integer;
  end;

implementation

procedure TWidget.SetCaption(const Value: string);
begin
  FCaption := Value;
end;

end.
)";

// Here the tree comes from the parser and not from a builder, so the test joins parser, writer and
// reader.
TEST_F(ContentFileTest, ASavedParsedUnitReadsBackIntoAFreshEngine) {
  // The source is written with plain line feeds, unlike the content files.
  WriteFileBytes(dir_ / "widgets.pp", kWidgetsUnit);
  TQuilletEngine parsed;
  parsed.OpenOwnPackage("widgets");
  // The last two arguments select the target system and processor for which the unit is parsed.
  ParseSourceCommandLine(&parsed, (dir_ / "widgets.pp").c_str(), "Go32v2", "i386");
  const std::string first = Save(parsed, "first.cnt");
  // No link was registered, so the link section is empty. The enumeration and the class reference
  // type leave no line, and the alias TBaseWidget appears only in the entry of TPanelWidget.
  // TComponent stays bare because its unit was not read. Members without a visibility section get
  // 0, as in the interface, in TLabelWidget and in TWidgetPoint.
  EXPECT_EQ(first,
            Crlf("# Quillet Content File\n"
                 ":link tree\n"
                 "\n"
                 ":classes\n"
                 "#widgets.Widgets.IWidgetHost #rtl.System.IUnknown\n"
                 "0MInvalidate\n"
                 "0MGetHandle\n"
                 "#widgets.Widgets.TWidget TComponent,#widgets.Widgets.IWidgetHost\n"
                 "1VFStyle\n"
                 "1VFCaption\n"
                 "1MSetCaption\n"
                 "2MPaint\n"
                 "3MCreate\n"
                 "3MInvalidate\n"
                 "3MGetHandle\n"
                 "3PCaption rw\n"
                 "4PStyle rws\n"
                 "#widgets.Widgets.TButtonWidget #widgets.Widgets.TWidget\n"
                 "3MClick\n"
                 "#widgets.Widgets.TPanelWidget #widgets.Widgets.TBaseWidget(#widgets.Widgets.TWidget)\n"
                 "#widgets.Widgets.TLabelWidget #rtl.System.TObject\n"
                 "0VFText\n"
                 "#widgets.Widgets.TWidgetPoint \n"
                 "0VX\n"
                 "0VY\n"));

  TQuilletEngine fresh;
  // Named as in the parsed engine, so that the same classes are saved again.
  fresh.OpenOwnPackage("widgets");
  EXPECT_EQ(
      Load(fresh, dir_ / "first.cnt"),
      Crlf("Warning : ancestor class #rtl.System.IUnknown of class IWidgetHost could not be resolved\n"
           "Warning : ancestor class TComponent of class TWidget could not be resolved\n"
           "Warning : ancestor class #rtl.System.TObject of class TLabelWidget could not be resolved\n"));
  const std::string second = Save(fresh, "second.cnt");

  TQuilletEngine third;
  third.OpenOwnPackage("widgets");
  Load(third, dir_ / "second.cnt");
  // Compared with the second file and not the first, since the first still holds the visibilities
  // and the bare TComponent, which one reading drops.
  EXPECT_EQ(Save(third, "third.cnt"), second);

  // The read-back unit is found by module lookup and holds the parsed classes' skeleton.
  TPasModule* widgets = fresh.LookupModule("widgets");
  // Looked up in lower case although the unit is called Widgets.
  ASSERT_NE(widgets, nullptr);
  TPasClassType* panel = fresh.LookupContentClass("#widgets.Widgets.TPanelWidget");
  ASSERT_NE(panel, nullptr);
  // Confirms that the alias came back as an alias and not as the class behind it, which also
  // justifies the cast below.
  ASSERT_TRUE(ElementIs<TPasAliasType>(panel->Ancestor.Get()));
  EXPECT_EQ(static_cast<TPasAliasType*>(panel->Ancestor.Get())->Target.Get(),
            fresh.LookupContentClass("#widgets.Widgets.TWidget"));
  // The ancestor TComponent of this class could not be resolved, yet its interface is bound: one
  // failed entry does not stop the others of the same line.
  EXPECT_EQ(fresh.LookupContentClass("#widgets.Widgets.TWidget")->ImplementedInterfaces[0],
            fresh.LookupContentClass("#widgets.Widgets.IWidgetHost"));
}

}  // namespace
