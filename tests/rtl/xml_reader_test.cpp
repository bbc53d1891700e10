// Reading files into documents: round trips, whitespace, errors, and what must never be loaded.

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/xml_document.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using rtl::xml::BeyondLatin1Names;
using rtl::xml::Document;
using rtl::xml::Node;
using rtl::xml::NodeType;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Sends standard error to a file while it lives, so a test can check that nothing was printed.
class StderrCapture {
 public:
  // The swap happens at the level of descriptor 2, so it catches whatever the process writes
  // there, through the C library or past it. saved_ keeps a second handle on the old target until
  // Restore puts it back.
  explicit StderrCapture(const std::string& path) {
    fflush(stderr);
    saved_ = dup(2);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    // After dup2, descriptor 2 holds the file open by itself, so the extra descriptor can go.
    close(fd);
  }
  ~StderrCapture() { Restore(); }
  // May run more than once: tests call it as soon as ReadFile is done, and the destructor calls it
  // again for the paths that did not. saved_ at -1 marks that the old target is back, so the
  // second call does nothing.
  void Restore() {
    if (saved_ < 0) return;
    // Flushed while descriptor 2 still leads to the file, so text left in the buffer counts as
    // captured and does not appear later on the real standard error.
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }

 private:
  int saved_ = -1;
};

// Watches files for any open or read while it lives: the way to see that a file was left alone.
class AccessWatch {
 public:
  // Without IN_NONBLOCK, the read in Touched would wait for the next event once the queue is
  // empty, and a test in which nothing was opened would hang.
  AccessWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~AccessWatch() {
    if (fd_ >= 0) close(fd_);
  }
  // Returns false when inotify is not available or the file cannot be watched. Callers must assert
  // on it, since a watch that was never set looks the same as a file that nobody opened.
  bool Watch(const std::string& path) {
    return fd_ >= 0 && inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS) >= 0;
  }
  // True when a watched file was opened or read since the last call.
  bool Touched() {
    // The events themselves are not examined: one successful read is enough to know that a file
    // was touched. The loop goes on until the queue is empty, so that the next call reports only
    // what happens after this one.
    alignas(inotify_event) char events[4096];
    bool touched = false;
    while (read(fd_, events, sizeof events) > 0) touched = true;
    return touched;
  }

 private:
  int fd_;
};

// Makes a directory the working directory while it lives.
class WorkingDirectoryChange {
 public:
  // The old directory is opened in the initializer, before the body changes away from it. Going
  // back through a descriptor needs no path name.
  explicit WorkingDirectoryChange(const std::string& directory) : saved_(open(".", O_RDONLY | O_DIRECTORY)) {
    EXPECT_EQ(chdir(directory.c_str()), 0);
  }
  ~WorkingDirectoryChange() {
    EXPECT_EQ(fchdir(saved_), 0);
    close(saved_);
  }
  // A copy would share saved_, and the two destructors would close the same descriptor twice.
  WorkingDirectoryChange(const WorkingDirectoryChange&) = delete;
  WorkingDirectoryChange& operator=(const WorkingDirectoryChange&) = delete;

 private:
  int saved_;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own scratch
// directory and files from one cannot be seen by another.
class XmlReaderTest : public testing::Test {
 protected:
  // Returns the full path, ready for ReadFile. Loops pass the same name for case after case, so a
  // path stands for the bytes of the latest call. A name with a directory in it, such as
  // "sub/dos.xml", needs that directory to be made first.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = scratch_ / name;
    WriteFileBytes(path, bytes);
    return path;
  }

  // Every text of the document's nodes and attributes, so that a test can look for a string
  // anywhere in it.
  static std::string EverythingIn(const Document& doc) {
    // Starts at the document node above the root, so comments beside the root are searched too;
    // the document must therefore have a root element. An explicit stack replaces recursion, and
    // siblings come out last first, which does not matter to a search. Of the attributes only "a"
    // and "b" are read, the names that the outside-file cases use.
    std::string all;
    Node top = doc.DocumentElement().Parent();
    std::vector<Node> pending = {top};
    while (!pending.empty()) {
      Node n = pending.back();
      pending.pop_back();
      all += n.NodeName() + "|" + n.TextContent() + "|" + n.GetAttribute("a") + "|" + n.GetAttribute("b") + "\n";
      for (Node c = n.FirstChild(); c; c = c.NextSibling()) pending.push_back(c);
    }
    return all;
  }

  ScratchDir scratch_;
};

TEST_F(XmlReaderTest, WrittenFileReadsBackTheSameTree) {
  Document doc;
  Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  Node object = doc.CreateElement("TObject");
  root.AppendChild(object);
  Node shape = doc.CreateElement("TShape");
  shape.SetAttribute("unit", "shapes");
  object.AppendChild(shape);
  Node circle = doc.CreateElement("TCircle");
  // The value mixes a byte above ASCII with a quote, an ampersand and angle brackets, so it
  // survives only if the writer both converts and escapes it and the reader undoes both.
  circle.SetAttribute("unit", "sh\xE9pes \"&<>\"");
  shape.AppendChild(circle);
  object.AppendChild(doc.CreateElement("TRoster"));
  const std::string first = scratch_ / "first.xml";
  rtl::xml::WriteXmlFile(doc, first);

  for (bool keepWhitespace : {false, true}) {
    SCOPED_TRACE(keepWhitespace ? "whitespace kept" : "whitespace dropped");
    auto read = Document::ReadFile(first, keepWhitespace);
    // With whitespace kept, the first child of an element is the line break and indentation before
    // the next tag, so these steps through FirstChild and NextSibling hold only when it is
    // dropped.
    if (!keepWhitespace) {
      Node rootBack = read->DocumentElement();
      EXPECT_EQ(rootBack.NodeName(), "Classes");
      Node objectBack = rootBack.FirstChild();
      EXPECT_EQ(objectBack.NodeName(), "TObject");
      EXPECT_FALSE(objectBack.NextSibling());
      Node shapeBack = objectBack.FirstChild();
      EXPECT_EQ(shapeBack.NodeName(), "TShape");
      EXPECT_EQ(shapeBack.GetAttribute("unit"), "shapes");
      EXPECT_EQ(shapeBack.FirstChild().GetAttribute("unit"), "sh\xE9pes \"&<>\"");
      EXPECT_EQ(shapeBack.NextSibling().NodeName(), "TRoster");
      EXPECT_FALSE(shapeBack.NextSibling().HasAttribute("unit"));
    }
    // Writing what was read gives the same bytes, with or without the whitespace text.
    const std::string second = scratch_ / "second.xml";
    rtl::xml::WriteXmlFile(*read, second);
    EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
  }
}

TEST_F(XmlReaderTest, WhitespaceOnlyTextIsDroppedUnlessKept) {
  const std::string path = File("ws.xml",
                                "<?xml version=\"1.0\"?>\r\n<R>\r\n  <A> \t </A>\r\n  <B> b </B>\r\n"
                                "  <C><![CDATA[  ]]></C>\r\n</R>\r\n");
  auto dropped = Document::ReadFile(path);
  Node r = dropped->DocumentElement();
  Node a = r.FirstChild();
  EXPECT_EQ(a.NodeName(), "A");
  EXPECT_FALSE(a.FirstChild());
  Node b = a.NextSibling();
  EXPECT_EQ(b.NodeName(), "B");
  EXPECT_EQ(b.FirstChild().Type(), NodeType::Text);  // not whitespace only: kept
  EXPECT_EQ(b.TextContent(), " b ");
  Node c = b.NextSibling();
  EXPECT_EQ(c.FirstChild().Type(), NodeType::CData);  // CDATA is content, never dropped
  EXPECT_FALSE(c.NextSibling());

  auto kept = Document::ReadFile(path, true);
  Node first = kept->DocumentElement().FirstChild();
  EXPECT_EQ(first.Type(), NodeType::Text);
  EXPECT_EQ(first.NodeName(), "#text");
  EXPECT_EQ(first.TextContent(), "\n  ");  // the parser turns CR LF into LF
  EXPECT_EQ(first.NextSibling().NodeName(), "A");
  EXPECT_EQ(first.NextSibling().TextContent(), " \t ");
  std::vector<NodeType> types;
  // Three elements with whitespace before, between and after them give seven children, starting
  // and ending with text.
  for (Node n = kept->DocumentElement().FirstChild(); n; n = n.NextSibling()) types.push_back(n.Type());
  EXPECT_EQ(types, (std::vector<NodeType>{NodeType::Text, NodeType::Element, NodeType::Text, NodeType::Element,
                                          NodeType::Text, NodeType::Element, NodeType::Text}));
}

TEST_F(XmlReaderTest, CommentsProcessingInstructionsAndOtherAttributesAreThere) {
  const std::string path = File("c.xml",
                                "<!-- before -->\n<Classes kind=\"x\" unit=\"u\"><!-- inside -->"
                                "<?target data?><TObject a=\"1\" unit=\"system\" b=\"&amp;&lt;&#x41;\"/></Classes>");
  auto doc = Document::ReadFile(path);
  Node top = doc->DocumentElement().Parent();
  Node before = top.FirstChild();
  EXPECT_EQ(before.Type(), NodeType::Comment);
  EXPECT_EQ(before.NodeName(), "#comment");
  EXPECT_EQ(before.TextContent(), " before ");
  // The line break between the comment and the root element leaves no node behind, so the two are
  // direct siblings.
  EXPECT_EQ(before.NextSibling(), doc->DocumentElement());

  Node root = doc->DocumentElement();
  EXPECT_EQ(root.GetAttribute("kind"), "x");
  EXPECT_EQ(root.GetAttribute("unit"), "u");
  Node comment = root.FirstChild();
  EXPECT_EQ(comment.Type(), NodeType::Comment);
  EXPECT_EQ(comment.TextContent(), " inside ");
  EXPECT_EQ(comment.Parent(), root);
  Node pi = comment.NextSibling();
  EXPECT_EQ(pi.Type(), NodeType::ProcessingInstruction);
  EXPECT_EQ(pi.NodeName(), "target");
  // Element operations on other node kinds find nothing and change nothing.
  EXPECT_FALSE(comment.FindChild("TObject"));
  // The call must leave the comment as it is; the next check would see an attribute if it had been
  // stored.
  comment.SetAttribute("unit", "x");
  EXPECT_FALSE(comment.HasAttribute("unit"));

  Node object = pi.NextSibling();
  EXPECT_EQ(object.NodeName(), "TObject");
  EXPECT_EQ(root.FindChild("TObject"), object);  // past the comment and the instruction
  EXPECT_EQ(object.GetAttribute("unit"), "system");
  EXPECT_EQ(object.GetAttribute("a"), "1");
  // The parser has already resolved the references: "&amp;" and "&lt;" give "&" and "<", and
  // "&#x41;" is code point 65, "A".
  EXPECT_EQ(object.GetAttribute("b"), "&<A");
}

// Runs the reader on bytes that it must refuse; the message names the file and holds
// "at line <line>: " followed by the reason.
void ExpectRefused(const std::string& path, int line, const std::string& reason) {
  // The reason is searched for together with the path and line that precede it, so it must start
  // right after the line number but may leave out the end of the message. An exception of another
  // type is not caught here and fails the test.
  try {
    Document::ReadFile(path);
    ADD_FAILURE() << "read without error";
  } catch (const EXMLReadError& e) {
    EXPECT_NE(e.Message().find("\"" + path + "\" at line " + std::to_string(line) + ": " + reason),
              std::string::npos)
        << e.Message();
  }
}

struct RefusalCase {
  std::string label;
  std::string bytes;
  int line;
  std::string reason;
};

// Names and attribute values reach the program as byte strings, one byte a character: what
// Latin-1 cannot hold would be lost there, so the file is refused. Text is not refused.
TEST_F(XmlReaderTest, NamesAndValuesBeyondLatin1AreRefused) {
  // In a message, a character that Latin-1 lacks is spelled as a hexadecimal reference and the
  // others stay single bytes. The name "T\xC4\x80\xC3\xA9" holds U+0100 and U+00E9, so it is
  // reported as "T&#x100;" followed by the byte E9.
  const std::string beyond = "holds a character that Latin-1 cannot hold";
  const std::vector<RefusalCase> cases = {
      {"element name", "<R>\n<T\xC4\x80\xC3\xA9 unit=\"u\"/></R>", 2,
       "element \"T&#x100;\xE9\": its name " + beyond},
      {"root element name", "<R\xE2\x82\xAC/>", 1, "element \"R&#x20AC;\": its name " + beyond},
      {"prefix", "<R xmlns:\xCE\xB1=\"urn:a\">\n\n<\xCE\xB1:T/></R>", 3,
       "element \"&#x3B1;:T\": its name " + beyond},
      {"attribute value", "<R>\n<T a=\"x\xF0\x9F\x98\x80y\"/></R>", 2,
       "element \"T\": its attribute \"a\" " + beyond},
      {"character reference in a value", "<R b=\"&#xE9;&#x100;\"/>", 1,
       "element \"R\": its attribute \"b\" " + beyond},
      {"value of a prefixed attribute", "<R xmlns:p=\"urn:p\" p:unit=\"\xE2\x82\xAC\"/>", 1,
       "element \"R\": its attribute \"p:unit\" " + beyond},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectRefused(File("u.xml", c.bytes), c.line, c.reason);
    // Read as text is, on request: each such character becomes "?".
    EXPECT_NO_THROW(Document::ReadFile(File("u.xml", c.bytes), false, {}, BeyondLatin1Names::Converted));
  }
  // One "?" stands for a whole character, not for a byte: the four bytes between "x" and "y" give
  // "x?y". In "b", U+00E9 fits and stays as the byte E9, while U+0100 becomes "?".
  auto converted = Document::ReadFile(
      File("u.xml", "<R\xE2\x82\xAC a=\"x\xF0\x9F\x98\x80y\" b=\"&#xE9;&#x100;\"><T\xC4\x80\xC3\xA9/></R\xE2\x82\xAC>"), false,
      {}, BeyondLatin1Names::Converted);
  Node convertedRoot = converted->DocumentElement();
  EXPECT_EQ(convertedRoot.NodeName(), "R?");
  EXPECT_EQ(convertedRoot.GetAttribute("a"), "x?y");
  EXPECT_EQ(convertedRoot.GetAttribute("b"), "\xE9?");
  EXPECT_EQ(convertedRoot.FirstChild().NodeName(), "T?\xE9");

  // U+00FF is the last character that Latin-1 holds; text beyond it reads as "?".
  auto doc = Document::ReadFile(File("u.xml",
                                     "<R\xC3\xBF a=\"&#xFF;\xC3\xBF\"><!-- \xE2\x82\xAC -->"
                                     "\xE2\x82\xAC</R\xC3\xBF>"));
  Node root = doc->DocumentElement();
  EXPECT_EQ(root.NodeName(), "R\xFF");
  EXPECT_EQ(root.GetAttribute("a"), "\xFF\xFF");
  // The three bytes of the euro sign become one "?". The comment holds a euro sign as well, but a
  // comment's text is not part of its parent's text content, so there is no second "?".
  EXPECT_EQ(root.TextContent(), "?");
}

TEST_F(XmlReaderTest, DeclaredEncodingsAndByteOrderMarkAreHonoured) {
  struct Case {
    std::string label;
    std::string bytes;
  };
  // All four files spell the same value: the last letter is the single byte E9 in the first and
  // the pair C3 A9 in the others. Each must arrive as E9, which shows that the declaration decides
  // how the bytes are decoded and that UTF-8 is assumed without one.
  const std::vector<Case> cases = {
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R a=\"caf\xE9\"/>"},
      {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R a=\"caf\xC3\xA9\"/>"},
      {"no declaration", "<R a=\"caf\xC3\xA9\"/>"},
      {"byte-order mark", "\xEF\xBB\xBF<R a=\"caf\xC3\xA9\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto doc = Document::ReadFile(File("enc.xml", c.bytes));
    EXPECT_EQ(doc->DocumentElement().GetAttribute("a"), "caf\xE9");
  }
}

TEST_F(XmlReaderTest, MalformedFileRaisesReadErrorNamingFileLineAndReason) {
  struct Case {
    std::string label;
    std::string bytes;
    int line;
    std::string reasonPart;
  };
  const std::vector<Case> cases = {
      {"mismatched end tag", "<?xml version=\"1.0\"?>\n<Classes>\n  <TObject>\n</Classes>\n", 4, "mismatch"},
      {"unclosed root", "<Classes>\n<A/>\n", 3, "Classes"},
      {"empty file", "", 1, "empty"},
      {"two roots", "<A/>\n<B/>\n", 2, "Extra content"},
      {"bad attribute", "<A\n b=c/>", 2, "AttValue"},
      {"undefined entity", "<A>\n\n&nope;</A>", 3, "nope"},
      {"not UTF-8", "<A>\n\xE9</A>", 2, "UTF-8"},
      {"unescaped ampersand", "<A b=\"&\"/>", 1, "EntityRef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = File("bad.xml", c.bytes);
    const std::string errPath = scratch_ / "stderr.txt";
    // Lives only around the read. Both branches restore standard error before they check anything,
    // and the destructor does so if some other exception passes through.
    StderrCapture capture(errPath);
    try {
      Document::ReadFile(path);
      capture.Restore();
      ADD_FAILURE() << "no exception";
    } catch (const EXMLReadError& e) {
      capture.Restore();
      const std::string message = e.Message();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos) << message;
      EXPECT_NE(message.find(c.reasonPart), std::string::npos) << message;
      // libxml2 ends its own messages with a line break; the exception's message must stay on one
      // line.
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      EXPECT_STREQ(e.ClassName(), "EXMLReadError");
    }
    EXPECT_EQ(ReadFileBytes(errPath), "") << "libxml2 printed to standard error";
  }
}

TEST_F(XmlReaderTest, FileThatCannotBeOpenedRaisesInOutError) {
  mkdir((scratch_ / "dir.xml").c_str(), 0700);
  struct Case {
    std::string label;
    std::string name;
    int code;
  };
  // Both fail before any parsing, so they raise EInOutError and not EXMLReadError. The code tells
  // them apart: 2 for a missing file, 5 for a directory.
  const std::vector<Case> cases = {
      {"missing file", scratch_ / "missing.xml", 2},
      {"directory", scratch_ / "dir.xml", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      Document::ReadFile(c.name);
      ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, c.code);
    }
  }
}

// Sets an environment variable while it lives (or removes it, given no value).
class EnvironmentChange {
 public:
  EnvironmentChange(const std::string& name, const char* value) : name_(name) {
    // The old value is copied into a string because the pointer from getenv may no longer be valid
    // after setenv. An empty optional means that the variable was not set, so the destructor
    // removes it again instead of leaving it set to an empty value.
    if (const char* old = getenv(name.c_str())) saved_ = old;
    if (value != nullptr)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }
  ~EnvironmentChange() {
    if (saved_)
      setenv(name_.c_str(), saved_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

TEST_F(XmlReaderTest, FileNamesAreDosPaths) {
  mkdir((scratch_ / "sub").c_str(), 0700);
  File("sub/dos.xml", "<R/>");
  std::string backslashed = scratch_ / "sub/dos.xml";
  for (char& ch : backslashed)
    if (ch == '/') ch = '\\';
  // Maps drive Q to the scratch directory, so "Q:\sub\dos.xml" and the host path with its slashes
  // turned round name the same file. The drive letter may be in either case, and both kinds of
  // slash separate directories.
  EnvironmentChange driveQ("DOSDRIVE_Q", scratch_.Path().c_str());
  // Removes the variable in case the test was started with one, so that drive P surely has no
  // directory.
  EnvironmentChange driveP("DOSDRIVE_P", nullptr);
  for (const std::string& name : {backslashed, std::string("Q:\\sub\\dos.xml"), std::string("q:/sub/dos.xml")}) {
    SCOPED_TRACE(name);
    auto doc = Document::ReadFile(name);
    EXPECT_EQ(doc->DocumentElement().NodeName(), "R");
  }
  // A name is cut at 255 characters before it reaches the file system.
  const std::string longName = "Q:\\sub\\dos.xml" + std::string(300, 'x');
  // The name has 14 + 300 = 314 characters, and the cut leaves the 14 and 241 of the "x". That is
  // another file than dos.xml, so the first read fails; it succeeds once a file of the shortened
  // name exists.
  std::string cut = longName.substr(0, 255);
  EXPECT_THROW(Document::ReadFile(longName), EInOutError);
  // Taking off the 7 characters of "Q:\sub\" leaves a file name of 248, short enough for the
  // host's file system.
  File("sub/" + cut.substr(std::string("Q:\\sub\\").size()), "<Cut/>");
  EXPECT_EQ(Document::ReadFile(longName)->DocumentElement().NodeName(), "Cut");
  // A drive without a host directory does not exist.
  EXPECT_THROW(Document::ReadFile("P:\\dos.xml"), EInOutError);
}

TEST_F(XmlReaderTest, ABaseUriIsTheFileUriOfTheHostPath) {
  EnvironmentChange driveQ("DOSDRIVE_Q", scratch_.Path().c_str());
  struct Case {
    std::string Name;
    std::string Uri;  // after "file://" and the scratch directory
  };
  const std::vector<Case> cases = {
      {"Q:\\docs\\rtl.xml", "/docs/rtl.xml"},
      {"q:/a b/100%.xml", "/a%20b/100%25.xml"},
      {"Q:\\x\\..\\y#1?.xml", "/y%231%3F.xml"},
      {"Q:\\\xe9t\xe9.xml", "/%E9t%E9.xml"},
  };
  // The files need not exist: the URI comes from the name alone. The drive becomes its host
  // directory and ".." takes away the part before it. Characters with a meaning in a URI are
  // escaped, as "%" to "%25" and "#" to "%23", and a byte above ASCII is escaped as the one byte
  // it is, E9 to "%E9".
  for (const Case& c : cases) EXPECT_EQ(rtl::xml::FileNameToUri(c.Name), "file://" + scratch_.Path() + c.Uri) << c.Name;

  const std::string path = File("base.xml", "<R><C/></R>");
  for (bool keep : {false, true}) {
    auto doc = Document::ReadFile("Q:\\base.xml", keep, rtl::xml::FileNameToUri("Q:\\base.xml"));
    EXPECT_EQ(doc->BaseUri(), "file://" + path);
    EXPECT_TRUE(doc->Owns(doc->DocumentElement().FirstChild()));
    Document other;
    EXPECT_FALSE(other.Owns(doc->DocumentElement()));
    // Ownership follows from which document created the node, not from its being in the tree. The
    // null node belongs to no document.
    EXPECT_TRUE(other.Owns(other.CreateElement("unplaced")));
    EXPECT_FALSE(other.Owns(Node()));
  }
  EXPECT_EQ(Document::ReadFile(path)->BaseUri(), "") << "no base unless one is given";
}

// A document that asks for outside files through its DOCTYPE must get nothing from them:
// the secret's text never reaches the document or an exception's message.
TEST_F(XmlReaderTest, ExternalEntitiesAndDtdsAreNeverLoaded) {
  const std::string secretText = "TOPSECRET-7d1f";
  const std::string secret = File("secret.txt", secretText);
  // Offers the secret in two ways: as the entity "leak", which needs a reference, and as a default
  // value for attribute "b" of R, which would show up in a document that refers to nothing.
  const std::string secretDtd = File("secret.dtd",
                                     "<!ENTITY leak \"" + secretText + "\">\n"
                                     "<!ATTLIST R b CDATA \"" + secretText + "\">\n");
  struct Case {
    std::string label;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"general entity, absolute path",
       "<!DOCTYPE R [<!ENTITY xxe SYSTEM \"" + secret + "\">]>\n<R a=\"x\">&xxe;</R>"},
      {"general entity, file URL",
       "<!DOCTYPE R [<!ENTITY xxe SYSTEM \"file://" + secret + "\">]>\n<R>&xxe;<x>&xxe;</x></R>"},
      {"general entity, relative name",
       "<!DOCTYPE R [<!ENTITY xxe SYSTEM \"secret.txt\">]>\n<R>&xxe;</R>"},
      {"parameter entity",
       "<!DOCTYPE R [<!ENTITY % p SYSTEM \"" + secretDtd + "\"> %p;]>\n<R>&leak;</R>"},
      {"external subset", "<!DOCTYPE R SYSTEM \"" + secretDtd + "\">\n<R>&leak;</R>"},
      {"external subset default attribute", "<!DOCTYPE R SYSTEM \"" + secretDtd + "\">\n<R/>"},
      {"entity in attribute", "<!DOCTYPE R [<!ENTITY xxe SYSTEM \"" + secret + "\">]>\n<R a=\"&xxe;\"/>"},
      {"network", "<!DOCTYPE R SYSTEM \"http://127.0.0.1:9/x.dtd\" [<!ENTITY n SYSTEM "
                  "\"http://127.0.0.1:9/n\">]>\n<R>&n;</R>"},
  };
  // A relative name would be tried from the working directory: the secret is there too.
  WorkingDirectoryChange inScratch(scratch_.Path());
  // Set up only after both files are written, since writing them would open them and count as a
  // touch.
  AccessWatch watch;
  ASSERT_TRUE(watch.Watch(secret));
  ASSERT_TRUE(watch.Watch(secretDtd));
  // Proves that the watch works before its silence is relied on. The Touched call that follows
  // also empties the queue, so the first case starts with no events waiting.
  ReadFileBytes(secret);
  ASSERT_TRUE(watch.Touched()) << "the watch does not see a read";
  for (const Case& c : cases) {
    for (bool keepWhitespace : {false, true}) {
      SCOPED_TRACE(c.label + (keepWhitespace ? ", whitespace kept" : ""));
      const std::string path = File("xxe.xml", c.bytes);
      const std::string errPath = scratch_ / "stderr.txt";
      StderrCapture capture(errPath);
      // A document and a refusal are both accepted here; what matters is that neither carries the
      // secret. Which files are refused, and why, is checked in
      // DocumentTypesAndEntitiesAreRefused.
      try {
        auto doc = Document::ReadFile(path, keepWhitespace);
        capture.Restore();
        ASSERT_TRUE(doc->DocumentElement());
        EXPECT_EQ(doc->DocumentElement().NodeName(), "R");
        const std::string all = EverythingIn(*doc);
        EXPECT_EQ(all.find(secretText), std::string::npos) << all;
        // The written file is searched too, as it could show content that walking the nodes does
        // not reach.
        const std::string rewritten = scratch_ / "rewritten.xml";
        rtl::xml::WriteXmlFile(*doc, rewritten);
        EXPECT_EQ(ReadFileBytes(rewritten).find(secretText), std::string::npos);
      } catch (const EXMLReadError& e) {
        capture.Restore();
        EXPECT_EQ(e.Message().find(secretText), std::string::npos) << e.Message();
      }
      // Checked after every case, because Touched clears the events and the trace can then name
      // the case at fault. The file being read is not watched, so opening it does not count.
      EXPECT_FALSE(watch.Touched()) << "an outside file was opened";
      EXPECT_EQ(ReadFileBytes(errPath), "");
    }
  }
}

// Class trees hold no document type and no entity. A file that declares entities, or refers to
// any but the predefined ones, is refused with a reason that says so; the reading stops at
// the first entity declaration, before anything after it could cost.
TEST_F(XmlReaderTest, DocumentTypesAndEntitiesAreRefused) {
  const std::string declares = "document type declares entity \"who\": entities are not allowed";
  const std::string docType = "document type declarations are not allowed";
  const std::string reference =
      "reference to entity \"who\": only the predefined entities and character "
      "references are allowed";
  // The reason shows how far the reading got. In "nothing read past the declaration" the end tag
  // does not match, yet the entity is what gets reported, so the reader stopped before it. An
  // attribute default declares no entity and so falls under the general refusal of document types.
  const std::vector<RefusalCase> cases = {
      {"internal entity", "<!DOCTYPE R [\n<!ENTITY who \"world\">]>\n<R a=\"hello &who;\">hello &who;</R>", 2,
       declares},
      {"entity declared, never used", "<!DOCTYPE R [<!ENTITY who \"world\">]>\n<R/>", 1, declares},
      {"nothing read past the declaration", "<!DOCTYPE R [<!ENTITY who \"world\">]>\n<R></X>", 1, declares},
      {"parameter entity", "<!DOCTYPE R [<!ENTITY % who \"<!ENTITY x 'y'>\"> %who;]>\n<R/>", 1, declares},
      {"document type with an attribute default", "<!DOCTYPE R [<!ATTLIST R d CDATA \"dflt\">]>\n<R/>", 1,
       docType},
      {"bare document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE R>\n<R/>", 2, docType},
      {"undeclared entity in a value", "<R>\n  <T unit=\"&who;\"/>\n</R>", 2, reference},
      {"undeclared entity in text", "<R>\n\n&who;</R>", 3, reference},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectRefused(File("ent.xml", c.bytes), c.line, c.reason);
  }
}

TEST_F(XmlReaderTest, DeeplyNestedAndLargeFilesRead) {
  std::string text = "<R>";
  const int kWide = 20000;
  for (int i = 0; i < kWide; ++i) text += "\n <T" + std::to_string(i) + " unit=\"u\"/>";
  const int kDeep = 200;
  for (int i = 0; i < kDeep; ++i) text += "\n<D> ";
  for (int i = 0; i < kDeep; ++i) text += "</D>\n";
  text += "</R>";
  auto doc = Document::ReadFile(File("big.xml", text));
  int count = 0;
  // The same variable serves both loops: the first stops it at the outermost D after the wide
  // elements, and the second goes down from there. Both rely on whitespace being dropped, since a
  // space follows every "<D>" and would otherwise be its first child.
  Node n = doc->DocumentElement().FirstChild();
  for (; n && n.NodeName() != "D"; n = n.NextSibling()) ++count;
  EXPECT_EQ(count, kWide);
  int depth = 0;
  for (; n; n = n.FirstChild()) {
    EXPECT_EQ(n.Type(), NodeType::Element);
    ++depth;
  }
  EXPECT_EQ(depth, kDeep);
}

// Elements nested depth levels, each named D, compact (no text between the tags).
std::string NestedText(int depth) {
  std::string text;
  // Each level takes 7 characters, 3 for "<D>" and 4 for "</D>", so the deepest case, a million
  // levels, is about 7 MB.
  text.reserve(static_cast<size_t>(depth) * 7);
  for (int i = 0; i < depth; ++i) text += "<D>";
  for (int i = 0; i < depth; ++i) text += "</D>";
  return text;
}

int DepthOf(const Document& doc) {
  // Counts the root as level 1 and follows first children only, so it gives the true depth only
  // for a tree that is a single chain without text before the elements.
  int depth = 0;
  for (Node n = doc.DocumentElement(); n; n = n.FirstChild()) ++depth;
  return depth;
}

// A class tree written for a long ancestor chain must read back; past the reader's limit a
// file is refused with an exception, however deep it goes, never with a crash.
TEST_F(XmlReaderTest, NestingUpToTheLimitReadsAndDeeperIsRefused) {
  // The root counts as a level: 200000 nested elements still read and one more is refused. 257 is
  // one beyond the depth of 256 at which libxml2 stops by default.
  struct Case {
    int Depth;
    bool Reads;
  };
  // 100001: a chain of 100,000 classes under the root element.
  const std::vector<Case> cases = {
      {257, true}, {100001, true}, {200000, true}, {200001, false}, {1000000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("depth " + std::to_string(c.Depth));
    const std::string path = File("nested.xml", NestedText(c.Depth));
    if (c.Reads) {
      // The document returned by ReadFile lives until the end of this statement, so DepthOf can
      // still walk it.
      EXPECT_EQ(DepthOf(*Document::ReadFile(path)), c.Depth);
      continue;
    }
    try {
      Document::ReadFile(path);
      ADD_FAILURE() << "read without error";
    } catch (const EXMLReadError& e) {
      EXPECT_NE(e.Message().find("nested.xml\" at line 1: elements nested deeper than 200000 levels"),
                std::string::npos)
          << e.Message();
    }
  }
}

TEST_F(XmlReaderTest, DeepTreeWrittenInTheFileFormReadsBackTheSame) {
  const int kDepth = 600;
  Document doc;
  Node parent = doc.CreateElement("Classes");
  doc.SetDocumentElement(parent);
  // The root is the first level, so 599 more elements make 600. Each becomes the parent of the
  // next and carries a name and unit of its own, so a level lost or swapped would change the bytes
  // compared at the end.
  for (int i = 0; i < kDepth - 1; ++i) {
    Node child = doc.CreateElement("T" + std::to_string(i));
    child.SetAttribute("unit", "u" + std::to_string(i));
    parent.AppendChild(child);
    parent = child;
  }
  const std::string first = scratch_ / "first.xml";
  const std::string second = scratch_ / "second.xml";
  rtl::xml::WriteXmlFile(doc, first);
  auto read = Document::ReadFile(first);
  EXPECT_EQ(DepthOf(*read), kDepth);
  rtl::xml::WriteXmlFile(*read, second);
  EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
}

// Entities that expand to many times the size of the file are refused, not expanded: the
// guard that raising the depth limit must leave in place.
TEST_F(XmlReaderTest, ExponentialEntityExpansionIsRefused) {
  // Each entity refers ten times to the one before it, so "e7" stands for 10^7 copies of three
  // characters, about 30 MB, from a file of a few hundred bytes. It is used in an attribute value
  // and in text, the two places where expansion could happen.
  std::string entities = "<!ENTITY e0 \"lol\">";
  for (int i = 1; i <= 7; ++i) {
    entities += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) entities += "&e" + std::to_string(i - 1) + ";";
    entities += "\">";
  }
  const std::string path =
      File("laugh.xml", "<!DOCTYPE R [" + entities + "]>\n<R><T unit=\"&e7;\">&e7;</T></R>");
  EXPECT_THROW(Document::ReadFile(path), EXMLReadError);
}

}  // namespace
