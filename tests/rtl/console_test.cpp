/*
 * Checks how console lines are read by swapping the process's own descriptors for pipes. The input
 * is written whole into a pipe that becomes standard input, so the reader and a later plain read
 * draw on the same bytes. Output is captured the same way to see when a prompt leaves its buffer.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "rtl/text_file.h"

namespace {

// Puts a pipe holding the given bytes on standard input for the test, and the old one back after.
class StdinFromBytes {
 public:
  explicit StdinFromBytes(const std::string& bytes) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    if (write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("input too large for the pipe");
    // With no write end left open, reading past the bytes meets the end of input instead of
    // blocking.
    close(fds[1]);
    saved_ = dup(STDIN_FILENO);
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
  }
  ~StdinFromBytes() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(ReadConsoleLine, LinesOfStandardInput) {
  struct Case {
    std::string Input;
    std::vector<std::string> Lines;  // then the empty text at the end of input
  };
  // Of 300 characters the first 255 are returned and the other 45 dropped with the line end, so
  // the next call gives "next".
  const std::vector<Case> cases = {
      {"", {}},
      {"yes\n", {"yes"}},
      {"yes\r\nno\r\n", {"yes", "no"}},
      {"\nlast without end", {"", "last without end"}},
      {std::string(300, 'x') + "\nnext\n", {std::string(255, 'x'), "next"}},
      {std::string(255, 'y') + "\n", {std::string(255, 'y')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Input));
    const StdinFromBytes input(c.Input);
    for (const std::string& line : c.Lines) EXPECT_EQ(rtl::ReadConsoleLine(), line);
    EXPECT_EQ(rtl::ReadConsoleLine(), "");
    EXPECT_EQ(rtl::ReadConsoleLine(), "");
  }
}

TEST(ReadConsoleLine, TakesNothingPastTheLine) {
  const StdinFromBytes input("answer\nrest for others\n");
  EXPECT_EQ(rtl::ReadConsoleLine(), "answer");
  char buffer[64];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "rest for others\n");
}

TEST(ReadConsoleLine, FlushesStandardOutputFirst) {
  const StdinFromBytes input("y\n");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Both output buffers are emptied while the old output is still in place, so that only the
  // prompt can reach the pipe.
  fflush(stdout);
  const int savedOut = dup(STDOUT_FILENO);
  rtl::StdOut().Flush();
  dup2(fds[1], STDOUT_FILENO);
  rtl::StdOut().Write("Remove it? ");
  const std::string answer = rtl::ReadConsoleLine();
  // Standard output is restored before the checks, so that a failure message does not end up in
  // the pipe.
  dup2(savedOut, STDOUT_FILENO);
  close(savedOut);
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  char buffer[64];
  const ssize_t n = read(fds[0], buffer, sizeof buffer);
  close(fds[0]);
  EXPECT_EQ(answer, "y");
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "Remove it? ");
}

}  // namespace
