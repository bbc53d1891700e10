// The walk of purgo end to end: files, patterns, directories, trees, prompts, protection,
// retries and links, each in a scratch drive C:.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/remover/purgo_runner.h"

namespace {

using testing_support::Crlf;

class PurgoWalkTest : public PurgoRunnerTest {};

TEST_F(PurgoWalkTest, RecursiveRemovalIsDepthFirst) {
  MakeFile("w/t/b");
  MakeFile("w/t/A");
  MakeFile("w/t/.hidden");
  MakeFile("w/t/ro", 0444);
  MakeFile("w/t/s2/f");
  MakeFile("w/t/s1/deep/g");
  MakeFile("w/t/s1/f");
  MakeFile("w/keep");
  const auto result = Purgo({"-rvf", "t"});
  // A directory's files first, then each subdirectory with its contents, itself last.
  EXPECT_EQ(result.Stdout, Crlf("removing 'C:\\w\\t\\.hidden'\n"
                                "removing 'C:\\w\\t\\A'\n"
                                "removing 'C:\\w\\t\\b'\n"
                                "removing 'C:\\w\\t\\ro'\n"
                                "removing 'C:\\w\\t\\s1\\f'\n"
                                "removing 'C:\\w\\t\\s1\\deep\\g'\n"
                                "removing 'C:\\w\\t\\s1\\deep'\n"
                                "removing 'C:\\w\\t\\s1'\n"
                                "removing 'C:\\w\\t\\s2\\f'\n"
                                "removing 'C:\\w\\t\\s2'\n"
                                "removing 'C:\\w\\t'\n"));
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_FALSE(Exists("w/t"));
  EXPECT_TRUE(Exists("w/keep"));
}

TEST_F(PurgoWalkTest, PatternsChooseFilesAndWithRTheirDirectories) {
  struct Case {
    std::vector<std::string> Args;
    std::string Expected;
    std::vector<std::string> Gone, Kept;
  };
  const std::vector<Case> cases = {
      {{"*.TXT"}, "", {"a.txt", "B.Txt"}, {"c.doc", "sub.txt/f", "plain"}},
      {{"?.txt"}, "", {"a.txt", "B.Txt"}, {"c.doc", "plain"}},
      {{"C:\\W\\PLAIN"}, "", {"plain"}, {"a.txt"}},
      {{"*.none"}, "{P}: *.none: No such file or directory\n", {}, {"a.txt"}},
      {{"nodir/x"}, "{P}: nodir/x: No such file or directory\n", {}, {}},
      {{"Q:\\x"}, "{P}: Q:\\x: No such file or directory\n", {}, {}},
      // An empty argument names nothing: it never stands for the working directory.
      {{"-r", ""}, "{P}: : No such file or directory\n", {}, {"a.txt", "plain", "sub.txt/f", "other/f"}},
      // The first match is a directory, but a pattern stays a pattern: only files go.
      {{"*"}, "", {"a.txt", "plain", "c.doc"}, {"sub.txt/f", "other/f"}},
      // With -r the pattern also picks the directories, whole.
      {{"-r", "*.txt"}, "", {"a.txt", "B.Txt", "sub.txt"}, {"c.doc", "other/f"}},
      {{"-r", "plain", "c.doc"}, "", {"plain", "c.doc"}, {"a.txt"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Args[0] + " " + std::to_string(i));
    for (const char* name : {"w/a.txt", "w/B.Txt", "w/c.doc", "w/plain", "w/sub.txt/f", "w/other/f"}) MakeFile(name);
    const auto result = Purgo(cases[i].Args);
    std::string expected = Crlf(cases[i].Expected);
    if (size_t at = expected.find("{P}"); at != std::string::npos) expected.replace(at, 3, Program());
    EXPECT_EQ(result.Stdout, expected);
    for (const std::string& name : cases[i].Gone) EXPECT_FALSE(Exists("w/" + name)) << name;
    for (const std::string& name : cases[i].Kept) EXPECT_TRUE(Exists("w/" + name)) << name;
  }
}

TEST_F(PurgoWalkTest, ADirectoryNeedsItsOption) {
  MakeFile("w/d/f");
  MakeDir("w/e");
  // Without -r or -d only the one line, also with a trailing backslash and with -f.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"d"}, {"-f", "d\\"}, {"-v", "D/"}}) {
    const auto result = Purgo(args);
    const std::string shown = args.back() == "D/" ? "C:\\w\\D" : "C:\\w\\d";
    EXPECT_EQ(result.Stdout, ErrorLine(shown + ": is a directory")) << args.back();
  }
  EXPECT_TRUE(Exists("w/d/f"));
  // -d removes an empty directory; a non-empty one is refused by the system and kept.
  EXPECT_EQ(Purgo({"-dv", "e", "d"}).Stdout,
            Crlf("removing 'C:\\w\\e'\nremoving 'C:\\w\\d'\n") + ErrorLine("C:\\w\\d: Permission denied"));
  EXPECT_FALSE(Exists("w/e"));
  EXPECT_TRUE(Exists("w/d/f"));
}

TEST_F(PurgoWalkTest, ADrivesRootIsEmptiedButKept) {
  MakeFile("top");
  MakeFile("w/f");
  MakeFile("x/y/z");
  // The working directory is the root here, so nothing refuses as the current one.
  EXPECT_EQ(Purgo(Run{{"C:\\"}, {}, {}, "."}).Stdout, ErrorLine("C:\\: is a directory"));
  EXPECT_TRUE(Exists("top"));
  for (const char* root : {"C:\\", "/", "\\"}) {
    MakeFile("top");
    MakeFile("x/y/z");
    const auto result = Purgo(Run{{"-r", root}, {}, {}, "."});
    EXPECT_EQ(result.Stdout, "") << root;
    EXPECT_FALSE(Exists("top")) << root;
    EXPECT_FALSE(Exists("x")) << root;
    EXPECT_FALSE(Exists("w")) << root;
    EXPECT_TRUE(std::filesystem::is_directory(scratch_.Path()));
  }
}

TEST_F(PurgoWalkTest, ReadOnlyNeedsForce) {
  MakeFile("w/ro", 0444);
  MakeDir("w/rodir");
  chmod(Host("w/rodir").c_str(), 0555);
  EXPECT_EQ(Purgo({"ro"}).Stdout, ErrorLine("C:\\w\\ro: Permission denied"));
  EXPECT_TRUE(Exists("w/ro"));
  EXPECT_EQ(Purgo({"-d", "rodir"}).Stdout, ErrorLine("C:\\w\\rodir: Permission denied"));
  EXPECT_TRUE(Exists("w/rodir"));
  EXPECT_EQ(Purgo({"-f", "ro"}).Stdout, "");
  EXPECT_FALSE(Exists("w/ro"));
  EXPECT_EQ(Purgo({"-df", "rodir"}).Stdout, "");
  EXPECT_FALSE(Exists("w/rodir"));
}

TEST_F(PurgoWalkTest, ForceSilencesCodesButNotMissingNames) {
  MakeDir("w/sub");
  // The current directory is refused with 16, which -f silences.
  EXPECT_EQ(Purgo(Run{{"-d", "."}, {}, {}, "w/sub"}).Stdout, ErrorLine("C:\\w\\sub: Cannot be removed (16)"));
  EXPECT_EQ(Purgo(Run{{"-df", "."}, {}, {}, "w/sub"}).Stdout, "");
  EXPECT_TRUE(Exists("w/sub"));
  EXPECT_EQ(Purgo({"-f", "gone"}).Stdout, ErrorLine("gone: No such file or directory"));
}

TEST_F(PurgoWalkTest, InteractiveAnswersDecide) {
  for (const char* name : {"w/a", "w/b", "w/c", "w/d", "w/e"}) MakeFile(name);
  const auto result = Purgo(Run{{"-iv", "*"}, {}, std::string("y\nYes\nn\n\nx\n")});
  const std::string ask = Program() + ": remove '";
  EXPECT_EQ(result.Stdout, "removing 'C:\\w\\a'\r\n" + ask + "C:\\w\\a'? " +  //
                               "removing 'C:\\w\\b'\r\n" + ask + "C:\\w\\b'? " +  //
                               "removing 'C:\\w\\c'\r\n" + ask + "C:\\w\\c'? " +  //
                               "removing 'C:\\w\\d'\r\n" + ask + "C:\\w\\d'? " +  //
                               "removing 'C:\\w\\e'\r\n" + ask + "C:\\w\\e'? ");
  EXPECT_FALSE(Exists("w/a"));
  EXPECT_FALSE(Exists("w/b"));
  EXPECT_TRUE(Exists("w/c"));
  EXPECT_TRUE(Exists("w/d"));
  EXPECT_TRUE(Exists("w/e"));
  // A kept file still counts as matched: no "No such file or directory" after it.
  EXPECT_EQ(Purgo(Run{{"-i", "c"}}).Stdout, ask + "C:\\w\\c'? ");
}

TEST_F(PurgoWalkTest, InteractiveDescentKeepsADeclinedSubtree) {
  MakeFile("w/t/f");
  MakeFile("w/t/s/g");
  const auto result = Purgo(Run{{"-ri", "t"}, {}, std::string("y\nn\ny\n")});
  const std::string p = Program() + ": ";
  EXPECT_EQ(result.Stdout, p + "remove 'C:\\w\\t\\f'? " + p + "descend directory 'C:\\w\\t\\s'? " + p +
                               "remove directory 'C:\\w\\t'? " + ErrorLine("C:\\w\\t: Permission denied"));
  EXPECT_FALSE(Exists("w/t/f"));
  EXPECT_TRUE(Exists("w/t/s/g"));
}

TEST_F(PurgoWalkTest, RetriesWaitBetweenAttempts) {
  MakeFile("w/ro", 0444);
  const auto start = std::chrono::steady_clock::now();
  const auto result = Purgo({"-v", "-t3,1", "ro"});
  const auto waited = std::chrono::steady_clock::now() - start;
  const std::string wait = "Removal attempt failed, waiting 1 seconds before trying again...\r\n";
  EXPECT_EQ(result.Stdout, "removing 'C:\\w\\ro'\r\n" + wait + wait + ErrorLine("C:\\w\\ro: Permission denied"));
  EXPECT_GE(waited, std::chrono::milliseconds(1900));  // two waits of a second each
  EXPECT_TRUE(Exists("w/ro"));
}

TEST_F(PurgoWalkTest, LinksAreRemovedAsLinksNeverFollowed) {
  MakeFile("outside/dir/f");
  MakeFile("outside/ro", 0444);
  MakeDir("w/t");
  ASSERT_EQ(symlink(Host("outside/dir").c_str(), Host("w/t/dirlink").c_str()), 0);
  ASSERT_EQ(symlink(Host("outside/ro").c_str(), Host("w/t/rolink").c_str()), 0);
  ASSERT_EQ(symlink(Host("outside/dir").c_str(), Host("w/toplink").c_str()), 0);
  ASSERT_EQ(symlink(Host("nowhere").c_str(), Host("w/dangling").c_str()), 0);
  EXPECT_EQ(Purgo({"-rvf", "t", "toplink", "dangling"}).Stdout,
            Crlf("removing 'C:\\w\\t\\dirlink'\n"
                 "removing 'C:\\w\\t\\rolink'\n"
                 "removing 'C:\\w\\t'\n"
                 "removing 'C:\\w\\toplink'\n"
                 "removing 'C:\\w\\dangling'\n"));
  EXPECT_FALSE(Exists("w/t"));
  EXPECT_FALSE(Exists("w/toplink"));
  EXPECT_FALSE(Exists("w/dangling"));
  EXPECT_TRUE(Exists("outside/dir/f"));
  EXPECT_EQ(ModeOf("outside/ro"), 0444u);  // -f cleared nothing through the link
}

TEST_F(PurgoWalkTest, NamesThatDosCannotWriteStayInTheirTree) {
  MakeFile("victim");
  MakeFile("w/t/..\\..\\victim");  // one host name; joined as a DOS path it would climb out
  // A directory whose name is a pattern, and a kept sibling that the pattern matches first.
  MakeFile("w/t/x!", 0444);
  MakeFile("w/t/x*/inner");
  const auto result = Purgo({"-r", "t"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Stdout, ErrorLine("C:\\w\\t\\x!: Permission denied") + ErrorLine("C:\\w\\t: Permission denied"));
  EXPECT_TRUE(Exists("victim"));
  EXPECT_TRUE(Exists("w/t/..\\..\\victim"));
  EXPECT_TRUE(Exists("w/t/x!"));
  EXPECT_FALSE(Exists("w/t/x*"));

  // A host name holding ":" is one name: the one named goes, not "b" in a directory "a:".
  MakeFile("w/a:b");
  MakeFile("w/a:/b");
  EXPECT_EQ(Purgo({"-v", "C:\\w\\a:b"}).Stdout, "removing 'C:\\w\\a:b'\r\n");
  EXPECT_FALSE(Exists("w/a:b"));
  EXPECT_TRUE(Exists("w/a:/b"));
}

TEST_F(PurgoWalkTest, PathsLongerThanATextAreNeverCut) {
  // C:\w\l\ and four names of 61: the directories fit in 255 characters, the file does not.
  const std::string n(61, 'n');
  const std::string deep = "w/l/" + n + "/" + n + "/" + n + "/" + n;
  MakeFile(deep + "/file");
  MakeFile("w/l/" + n + "/near");
  const std::string deepDos = "C:\\w\\l\\" + n + "\\" + n + "\\" + n + "\\" + n;
  const std::string file = deepDos + "\\file";
  ASSERT_GT(file.size(), 255u);
  ASSERT_LE(deepDos.size(), 255u);
  // Texts joined beyond 255 characters are cut for display, never for acting.
  const auto cut = [](const std::string& text) { return text.substr(0, 255); };
  const auto removing = [&](const std::string& path) { return cut("removing '" + path + "'") + "\r\n"; };
  const auto denied = [&](const std::string& path) { return ErrorLine(cut(path + ": Permission denied")); };
  const std::string l1 = "C:\\w\\l\\" + n, l2 = l1 + "\\" + n, l3 = l2 + "\\" + n;
  const auto result = Purgo({"-rv", "l"});
  EXPECT_EQ(result.Stdout, removing(l1 + "\\near") + ErrorLine(file.substr(0, 255 - 19) + ": Cannot be removed (3)") +
                               removing(deepDos) + denied(deepDos) + removing(l3) + denied(l3) + removing(l2) +
                               denied(l2) + removing(l1) + denied(l1) + removing("C:\\w\\l") + denied("C:\\w\\l"));
  EXPECT_TRUE(Exists(deep + "/file"));
  EXPECT_FALSE(Exists("w/l/" + n + "/near"));

  // A specification that expands beyond 255 characters is not walked at all.
  const std::string relative = "l/" + n + "/" + n + "/" + n + "/" + n + "/file";
  const auto named = Purgo({relative});
  EXPECT_EQ(named.Stdout, ErrorLine(cut(relative + ": No such file or directory")));
  EXPECT_TRUE(Exists(deep + "/file"));
}

// Drive C: is a directory of its own and purgo runs where a name without a drive has no DOS
// meaning: outside the drive, or in a directory of it whose host name holds a "\" (as a DOS
// path "\odd\.." would be the drive's root). Each such name is reported and removes nothing,
// while a name with its drive still goes.
TEST_F(PurgoWalkTest, AWorkingDirectoryOnNoDriveGivesNamesWithoutADriveNoMeaning) {
  const std::string why = ": refusing a name without a drive: the working directory lies on no drive";
  for (const char* cwd : {"w", "drive/odd\\.."}) {
    SCOPED_TRACE(cwd);
    for (const char* name : {"drive/rootfile.txt", "drive/sub/f", "drive/sub/g", "w/rootfile.txt", "w/sub/f"})
      MakeFile(name);
    MakeDir(cwd);
    const auto result = Purgo(
        Run{{"-rv", ".", "rootfile.txt", "\\rootfile.txt", "/sub", "..\\drive", "", "C:\\sub\\f"}, {}, {}, cwd, "drive"});
    EXPECT_EQ(result.Stdout, ErrorLine("." + why) + ErrorLine("rootfile.txt" + why) +
                                 ErrorLine("\\rootfile.txt" + why) + ErrorLine("/sub" + why) +
                                 ErrorLine("..\\drive" + why) + ErrorLine(": No such file or directory") +
                                 "removing 'C:\\sub\\f'\r\n");
    EXPECT_EQ(result.ExitCode, 0);
    for (const char* name : {"drive/rootfile.txt", "drive/sub/g", "w/rootfile.txt", "w/sub/f"})
      EXPECT_TRUE(Exists(name)) << name;
    EXPECT_FALSE(Exists("drive/sub/f"));
  }
}

// With few descriptors a deep tree is walked as far as they reach. The directory that cannot be
// opened for want of one is reported by the code for too many open files, which -f silences; it
// keeps all it holds, and every directory above it is then refused as not empty.
TEST_F(PurgoWalkTest, RunningOutOfDescriptorsIsNoRefusal) {
  std::vector<std::string> dirs{"w/t"}, dosDirs{"C:\\w\\t"};
  for (int i = 1; i <= 40; ++i) {
    dirs.push_back(dirs.back() + "/d" + std::to_string(i));
    dosDirs.push_back(dosDirs.back() + "\\d" + std::to_string(i));
  }
  for (const char* options : {"-r", "-rf"}) {
    SCOPED_TRACE(options);
    for (const std::string& dir : dirs) MakeFile(dir + "/f");
    testing_support::ProcessOptions limited;
    limited.OpenFileLimit = 20;
    const auto result = Purgo(Run{{options, "t"}}, limited);
    ASSERT_EQ(result.SetupError, "");
    EXPECT_EQ(result.ExitCode, 0);
    // The walk removes every file down to the directory it could not open, and none below.
    size_t reached = 0;
    while (reached < dirs.size() && !Exists(dirs[reached] + "/f")) ++reached;
    ASSERT_GT(reached, 0u);
    ASSERT_LT(reached, dirs.size()) << "the whole tree went: the limit was never met";
    for (size_t i = reached; i < dirs.size(); ++i) EXPECT_TRUE(Exists(dirs[i] + "/f")) << dirs[i];
    std::string expected = std::string(options) == "-r" ? ErrorLine(dosDirs[reached] + ": Cannot be removed (4)") : "";
    for (size_t i = reached; i-- > 0;) expected += ErrorLine(dosDirs[i] + ": Permission denied");
    EXPECT_EQ(result.Stdout, expected);
  }
}

TEST_F(PurgoWalkTest, TheCurrentDirectoryIsEmptiedAndReported) {
  MakeFile("w/sub/f");
  MakeFile("w/g");
  EXPECT_EQ(Purgo(Run{{"-r", "."}, {}, {}, "w/sub"}).Stdout, ErrorLine("C:\\w\\sub: Cannot be removed (16)"));
  EXPECT_FALSE(Exists("w/sub/f"));
  EXPECT_TRUE(Exists("w/g"));
}

}  // namespace
