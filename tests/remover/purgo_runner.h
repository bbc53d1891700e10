#pragma once
// Runs the built purgo inside a scratch directory that serves as drive C:, so that nothing a
// test names can reach beyond it: the working directory is <scratch>/w ("C:\w"), every other
// drive is unset, PURGO_OPTS is unset unless the test gives it.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"
#include "tests/support/unprivileged.h"

class PurgoRunnerTest : public testing_support::ScratchDriveTest {
 protected:
  struct Run {
    std::vector<std::string> Args;
    std::optional<std::string> Env;    // PURGO_OPTS
    std::optional<std::string> Stdin;  // nothing: /dev/null
    std::string WorkingDirectory = "w";  // below the scratch drive
    std::string DriveC = ".";            // the host directory of C:, below the scratch directory
    std::string Program = PURGO_PATH;    // the purgo that runs
  };

  PurgoRunnerTest() { std::filesystem::create_directory(scratch_ / "w"); }

  testing_support::ProcessResult Purgo(const Run& run, testing_support::ProcessOptions options = {}) {
    options.WorkingDirectory = scratch_ / run.WorkingDirectory;
    options.Env["DOSDRIVE_C"] = run.DriveC == "." ? scratch_.Path() : scratch_ / run.DriveC;
    if (run.Env) {
      options.Env["PURGO_OPTS"] = *run.Env;
    } else {
      options.Unset.push_back("PURGO_OPTS");
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      if (letter != 'C') options.Unset.push_back(std::string("DOSDRIVE_") + letter);
    options.Stdin = run.Stdin;
    testing_support::ProcessResult result = testing_support::RunProcess(run.Program, run.Args, options);
    EXPECT_EQ(result.Signal, 0);
    EXPECT_EQ(result.Stderr, "");
    ExpectCrlfLines(result.Stdout);
    return result;
  }
  testing_support::ProcessResult Purgo(std::vector<std::string> args) { return Purgo(Run{std::move(args)}); }

  // Makes the runs of PurgoUnprivileged those of a user whom file modes bind, for the tests of
  // what the host refuses. Root may write anywhere, so as root every entry below the scratch
  // directory made so far is given to an unprivileged user, who runs a copy of purgo of its own:
  // the build tree may lie in a directory that only its owner enters (a checkout in a private
  // temporary directory). Otherwise the test's own user runs the built purgo. Skips the test
  // when the user cannot reach the copy; the caller returns on a skip or a fatal failure.
  void TakeUnprivilegedUser() {
    if (geteuid() != 0) return;
    ASSERT_EQ(testing_support::GiveToUnprivilegedUser(scratch_.Path()), "");
    unprivileged_.User = testing_support::kUnprivilegedUser;
    copy_.emplace(PURGO_PATH);
    ASSERT_EQ(copy_->SetupError(), "");
    unprivilegedProgram_ = copy_->Program();
    if (!copy_->Starts({"--version"})) GTEST_SKIP() << "an unprivileged user cannot reach " << copy_->Directory();
  }
  testing_support::ProcessResult PurgoUnprivileged(Run run) {
    run.Program = unprivilegedProgram_;
    return Purgo(run, unprivileged_);
  }
  // An error line as the purgo of PurgoUnprivileged writes it.
  std::string UnprivilegedErrorLine(const std::string& text) const {
    return std::filesystem::canonical(unprivilegedProgram_).string() + ": " + text + "\r\n";
  }

  // Every line end is CR LF.
  static void ExpectCrlfLines(const std::string& out) {
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i] == '\n') {
        ASSERT_TRUE(i > 0 && out[i - 1] == '\r') << "bare LF at " << i << " in:\n" << out;
      }
      if (out[i] == '\r') {
        ASSERT_TRUE(i + 1 < out.size() && out[i + 1] == '\n') << "bare CR at " << i << " in:\n" << out;
      }
    }
  }

  // What purgo writes in front of its error lines: its own host path (no drive holds it).
  static std::string Program() { return std::filesystem::canonical(PURGO_PATH).string(); }
  static std::string ErrorLine(const std::string& text) { return Program() + ": " + text + "\r\n"; }
  static std::string HelpScreen() {
    return testing_support::Crlf(
        "\n"
        "Purgo - remove (delete) file(s) with optional retries\n"
        "\n"
        "Syntax:\n" +
        Program() +
        " [<options>...] [<file specifications>...]\n"
        "\n"
        "<file specifications> may contain wildcards '*' and '?'.\n"
        "\n"
        "Options:\n"
        " -d, --directory                 remove directory. even if non-empty\n"
        " -f, --force                     ignore non-existent files, never prompt\n"
        " -i, --interactive               prompt before any removal\n"
        " -r, -R, --recursive             remove the contents of directories recursively\n"
        " -v, --verbose                   explain what is being done\n"
        " --version                       output version information and exit\n"
        " -h, -?, --help                  display this help and exit\n"
        " -t[<N>[,<T>]], --try[<N>[,<T>]] in case of errors, retry deleting N times\n"
        "                                 (default 3 times) waiting T seconds between\n"
        "                                 individual attempts (default 5 seconds)\n"
        " --                              stop processing of options\n"
        "\n"
        "Options may also be passed via environment variable PURGO_OPTS.\n"
        "\n"
        "To remove a file whose name starts with a '-', for example '-file',\n"
        "use one of these commands:\n"
        " rm -- -file\n"
        " rm ./-file\n"
        "\n");
  }

 private:
  testing_support::ProcessOptions unprivileged_;  // with the user to run as, if any
  std::string unprivilegedProgram_ = PURGO_PATH;
  std::optional<testing_support::UnprivilegedCopy> copy_;
};
