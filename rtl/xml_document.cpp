// The document model over libxml2 and the reader that turns a file into a document.
//
// Elements made by CreateElement but not (yet) placed in the tree hang under a hidden
// holder element that the document frees with itself, so a node that never reaches the
// tree is neither leaked nor freed while a handle may still point at it.

#include "rtl/xml_document.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstdio>
#include <exception>
#include <optional>

#include "rtl/dos_path.h"
#include "rtl/exceptions.h"
#include "rtl/regular_file.h"

namespace rtl::xml {

namespace {

// Refuses every external resource: no DTD, entity or network fetch may ever happen, whatever
// a document asks for and whatever options a later caller passes.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) noexcept {
  return nullptr;
}

// How deep elements may nest in a file that is read. libxml2's own limit (256) is far below
// what a class tree written for a long ancestor chain holds. Its option that lifts the limit
// also lifts its guards against entity expansion and huge text, so only the depth is raised.
// The parser, the freeing of a document and our own walks of a tree (writer, merge, charts)
// go without recursion, so depth costs no stack; the cap lies well beyond an ancestor chain
// of 100,000 classes and only bounds the nesting a file may ask the parser to hold.
constexpr unsigned kMaxElementDepth = 200000;

// libxml2 wants one initialisation per process before its first use.
void EnsureLibxmlInitialised() {
  static const bool initialised = [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseExternalEntity);
    xmlParserMaxDepth = kMaxElementDepth - 1;  // libxml2 refuses only a depth above limit + 1
    return true;
  }();
  (void)initialised;
}

const xmlChar* Utf(const std::string& utf8) { return reinterpret_cast<const xmlChar*>(utf8.c_str()); }

std::string FromXml(const xmlChar* text) {
  if (text == nullptr) return {};
  return Utf8ToLatin1(reinterpret_cast<const char*>(text));
}

// Takes over a string that libxml2 allocated.
std::string TakeXmlString(xmlChar* text) {
  std::string result = FromXml(text);
  xmlFree(text);
  return result;
}

bool IsXmlBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsBlankText(const xmlChar* text) {
  if (text == nullptr) return true;
  for (; *text != 0; ++text)
    if (!IsXmlBlank(*text)) return false;
  return true;
}

void LinkAsLastChild(xmlNodePtr parent, xmlNodePtr child) {
  // Linked by hand: xmlAddChild would merge adjacent text nodes and free the one passed in.
  child->parent = parent;
  child->next = nullptr;
  child->prev = parent->last;
  if (parent->last != nullptr)
    parent->last->next = child;
  else
    parent->children = child;
  parent->last = child;
}

bool QualifiedNameEquals(const _xmlNs* ns, const unsigned char* local, std::string_view utf8) {
  if (local == nullptr) return false;
  if (ns != nullptr && ns->prefix != nullptr) {
    std::string_view prefix = reinterpret_cast<const char*>(ns->prefix);
    if (utf8.size() <= prefix.size() || utf8.compare(0, prefix.size(), prefix) != 0 ||
        utf8[prefix.size()] != ':')
      return false;
    utf8.remove_prefix(prefix.size() + 1);
  }
  return utf8 == reinterpret_cast<const char*>(local);
}

std::string QualifiedNameUtf8(const xmlChar* prefix, const xmlChar* local) {
  std::string name;
  if (prefix != nullptr) {
    name = reinterpret_cast<const char*>(prefix);
    name += ':';
  }
  if (local != nullptr) name += reinterpret_cast<const char*>(local);
  return name;
}

std::string QualifiedNameUtf8(const _xmlNs* ns, const xmlChar* local) {
  return QualifiedNameUtf8(ns != nullptr ? ns->prefix : nullptr, local);
}

// A value is the text of the attribute's children. The reader refuses every entity but the
// predefined ones, which it resolves as it reads, so no child is an entity reference to expand.
std::string AttributeValueUtf8(const _xmlAttr* attr) {
  xmlNodePtr first = attr->children;
  if (first == nullptr) return {};
  if (first->next == nullptr && first->type == XML_TEXT_NODE)
    return first->content != nullptr ? reinterpret_cast<const char*>(first->content) : "";
  std::string result;
  for (xmlNodePtr child = first; child != nullptr; child = child->next)
    if (child->type == XML_TEXT_NODE && child->content != nullptr)
      result += reinterpret_cast<const char*>(child->content);
  return result;
}

xmlNodePtr HolderOf(xmlDocPtr doc) { return doc == nullptr ? nullptr : static_cast<xmlNodePtr>(doc->_private); }

xmlNodePtr EnsureHolder(xmlDocPtr doc) {
  xmlNodePtr holder = HolderOf(doc);
  if (holder == nullptr) {
    holder = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("unplaced"), nullptr);
    if (holder == nullptr) throw EOutOfMemory();
    doc->_private = holder;
  }
  return holder;
}

// Moves a node out of the tree into the document's holder, keeping it alive.
void Park(xmlNodePtr node) {
  xmlNodePtr holder = EnsureHolder(node->doc);
  xmlUnlinkNode(node);
  LinkAsLastChild(holder, node);
}

bool IsUnplaced(xmlNodePtr node) {
  return node->parent != nullptr && node->parent == HolderOf(node->doc);
}

bool MayBeChild(xmlElementType type) {
  switch (type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
      return true;
    default:
      return false;
  }
}

// Drops whitespace-only text nodes from the whole tree; walks without recursion so that a
// deep tree cannot exhaust the stack.
void DropBlankText(xmlDocPtr doc) {
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (root == nullptr) return;
  xmlNodePtr node = root;
  for (;;) {
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
      node = node->children;
      continue;
    }
    // This node is done: go on with its next sibling, or finish its parent.
    for (;;) {
      if (node == root) return;
      xmlNodePtr next = node->next;
      xmlNodePtr parent = node->parent;
      if (node->type == XML_TEXT_NODE && IsBlankText(node->content)) {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
      }
      if (next != nullptr) {
        node = next;
        break;
      }
      node = parent;
    }
  }
}

// A UTF-8 text as a byte string for a message: a character that Latin-1 holds is its byte, any
// other a character reference, so that nothing is lost and the message stays a byte string.
std::string Latin1OrReferences(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned int code = length == 1 ? lead : lead & (0x7F >> length);
    size_t taken = 1;
    for (; taken < length && i + taken < utf8.size(); ++taken)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
    i += taken;
    if (code <= 0xFF) {
      out += static_cast<char>(code);
    } else {
      char reference[16];
      std::snprintf(reference, sizeof reference, "&#x%X;", code);
      out += reference;
    }
  }
  return out;
}

std::string Latin1OrReferences(const xmlChar* utf8) {
  return utf8 != nullptr ? Latin1OrReferences(reinterpret_cast<const char*>(utf8)) : std::string();
}

// True when a UTF-8 text holds a code point above U+00FF. In valid UTF-8 every such character
// begins with a lead byte of 0xC4 or more, and no other byte is that large.
bool HoldsBeyondLatin1(const xmlChar* text, const xmlChar* end = nullptr) {
  if (text == nullptr) return false;
  for (; end != nullptr ? text < end : *text != 0; ++text)
    if (*text >= 0xC4) return true;
  return false;
}

// What went wrong while a file was read: the first error the parser reports, or the reason
// the reader itself refused the document, which comes first, kept for the exception's message.
struct ParseErrors {
  bool seen = false;
  int line = 0;
  int level = 0;
  std::string reason;

  struct Refusal {
    int Line;
    std::string Reason;
  };
  std::optional<Refusal> refusal;
  bool inDocumentType = false;
  bool refuseBeyondLatin1 = true;  // element names and attribute values
  // What one of the reader's callbacks raised; raised again once the library has returned.
  std::exception_ptr failure;

  void Refuse(xmlParserCtxtPtr ctxt, std::string why) {
    if (refusal) return;
    refusal = Refusal{ctxt->input != nullptr ? ctxt->input->line : 0, std::move(why)};
    // Nothing more is read: what follows may be the costly part.
    xmlStopParser(ctxt);
  }

  void Take(const xmlError& error) {
    if (error.level < XML_ERR_ERROR) return;
    // A fatal error is the reason the document is refused; an earlier plain error is not.
    if (seen && !(error.level == XML_ERR_FATAL && level != XML_ERR_FATAL)) return;
    seen = true;
    line = error.line;
    level = error.level;
    if (error.code == XML_ERR_UNDECLARED_ENTITY || error.code == XML_WAR_UNDECLARED_ENTITY) {
      reason = "reference to entity \"" + Latin1OrReferences(reinterpret_cast<const xmlChar*>(error.str1)) +
               "\": only the predefined entities and character references are allowed";
      return;
    }
    std::string_view message = error.message != nullptr ? error.message : "";
    // libxml2's words for it name an option of its own, which means nothing to our user.
    if (message.starts_with("Excessive depth in document")) {
      reason = "elements nested deeper than " + std::to_string(kMaxElementDepth) + " levels";
      return;
    }
    while (!message.empty() && IsXmlBlank(static_cast<unsigned char>(message.back())))
      message.remove_suffix(1);
    // Some reasons run over two lines (the offending bytes on the second); a message is one line.
    reason.clear();
    for (char c : Utf8ToLatin1(message)) {
      if (c == '\n' || c == '\r') {
        if (!reason.empty() && reason.back() != ' ') reason += ' ';
      } else {
        reason += c;
      }
    }
  }
};

// Runs a callback's own steps inside a call from libxml2, whose C frames an exception must not
// unwind: what they raise is kept for ReadFile, and the parser stops reading.
template <typename Steps>
void Guarded(void* ctx, ParseErrors* errors, Steps steps) noexcept {
  try {
    steps();
  } catch (...) {
    if (errors != nullptr && !errors->failure) errors->failure = std::current_exception();
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
  }
}

// Matches the handler to the library's own error-callback type, which takes a const error
// pointer in newer releases and a mutable one in older.
template <typename Callback>
struct ErrorSink;

template <typename ErrorPointer>
struct ErrorSink<void (*)(void*, ErrorPointer)> {
  // The library hands over the context's user data, which is the parser context itself.
  static void Handle(void* userData, ErrorPointer error) noexcept {
    if (userData == nullptr || error == nullptr) return;
    auto* errors = static_cast<ParseErrors*>(static_cast<xmlParserCtxtPtr>(userData)->_private);
    if (errors != nullptr) Guarded(userData, errors, [&] { errors->Take(*error); });
  }
};

ParseErrors* ErrorsOf(void* ctx) {
  return ctx != nullptr ? static_cast<ParseErrors*>(static_cast<xmlParserCtxtPtr>(ctx)->_private) : nullptr;
}

// Class trees hold no document type and no entity, and a document type is where entities are
// declared. Its internal subset is read only to find an entity declaration, which stops the
// reading at once; a document type without any is refused where it ends.
void OnInternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId,
                      const xmlChar* systemId) noexcept {
  if (ParseErrors* errors = ErrorsOf(ctx)) errors->inDocumentType = true;
  xmlSAX2InternalSubset(ctx, name, externalId, systemId);
}

void OnEntityDeclaration(void* ctx, const xmlChar* name, int, const xmlChar*, const xmlChar*,
                         xmlChar*) noexcept {
  if (ParseErrors* errors = ErrorsOf(ctx))
    Guarded(ctx, errors, [&] {
      errors->Refuse(
          static_cast<xmlParserCtxtPtr>(ctx),
          "document type declares entity \"" + Latin1OrReferences(name) + "\": entities are not allowed");
    });
}

void OnExternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) noexcept {
  if (ParseErrors* errors = ErrorsOf(ctx); errors != nullptr && errors->inDocumentType)
    Guarded(ctx, errors, [&] {
      errors->Refuse(static_cast<xmlParserCtxtPtr>(ctx), "document type declarations are not allowed");
    });
}

// Names and attribute values become byte strings when the program reads them, one byte a
// character: a character that Latin-1 cannot hold would be lost there, so such a document is
// refused before any of it is used, unless its reader takes them as "?".
// Whether the element may be read; otherwise the document is refused.
bool MayStartElement(xmlParserCtxtPtr ctxt, ParseErrors& errors, const xmlChar* localName,
                     const xmlChar* prefix, int attributeCount, const xmlChar** attributes) {
  const auto element = [&] {
    return "element \"" + Latin1OrReferences(QualifiedNameUtf8(prefix, localName)) + "\"";
  };
  if (HoldsBeyondLatin1(prefix) || HoldsBeyondLatin1(localName)) {
    errors.Refuse(ctxt, element() + ": its name holds a character that Latin-1 cannot hold");
    return false;
  }
  for (int i = 0; i < attributeCount; ++i) {
    const xmlChar* const* attribute = attributes + 5 * i;  // local name, prefix, URI, value, end
    if (HoldsBeyondLatin1(attribute[3], attribute[4])) {
      errors.Refuse(ctxt, element() + ": its attribute \"" +
                              Latin1OrReferences(QualifiedNameUtf8(attribute[1], attribute[0])) +
                              "\" holds a character that Latin-1 cannot hold");
      return false;
    }
  }
  return true;
}

void OnStartElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                    int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                    const xmlChar** attributes) noexcept {
  ParseErrors* errors = ErrorsOf(ctx);
  if (errors != nullptr && errors->refuseBeyondLatin1) {
    bool may = false;
    Guarded(ctx, errors, [&] {
      may = MayStartElement(static_cast<xmlParserCtxtPtr>(ctx), *errors, localName, prefix, attributeCount,
                            attributes);
    });
    if (!may) return;
  }
  xmlSAX2StartElementNs(ctx, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                        defaultedCount, attributes);
}

// Messages that bypass the parser context (allocation failures and the like) go nowhere
// instead of standard error while a file is being read.
void SilentGenericError(void*, const char*, ...) noexcept {}

class GenericErrorSilencer {
 public:
  GenericErrorSilencer() : savedFunc_(xmlGenericError), savedContext_(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, SilentGenericError);
  }
  ~GenericErrorSilencer() { xmlSetGenericErrorFunc(savedContext_, savedFunc_); }
  GenericErrorSilencer(const GenericErrorSilencer&) = delete;
  GenericErrorSilencer& operator=(const GenericErrorSilencer&) = delete;

 private:
  xmlGenericErrorFunc savedFunc_;
  void* savedContext_;
};

struct ParserContextDeleter {
  void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};

struct DocDeleter {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

std::string ReadErrorMessage(const std::string& fileName, int line, const std::string& reason) {
  return "Error reading XML file \"" + fileName + "\" at line " + std::to_string(line) + ": " + reason;
}

}  // namespace

// ---- Latin-1 and UTF-8 ----

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (char c : latin1) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  const size_t n = utf8.size();
  while (i < n) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // Length and first bits of a multi-byte sequence; an invalid lead byte stands alone.
    size_t length;
    unsigned int code;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      out += '?';
      ++i;
      continue;
    }
    size_t taken = 1;
    while (taken < length && i + taken < n &&
           (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
      ++taken;
    }
    if (taken < length) {
      // A truncated sequence is one unknown character.
      out += '?';
      i += taken;
      continue;
    }
    i += length;
    // An overlong form is not a character: it must not turn into a control byte.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    out += code <= 0xFF && !overlong ? static_cast<char>(code) : '?';
  }
  return out;
}

// ---- Node ----

NodeType Node::Type() const {
  if (node_ == nullptr) return NodeType::None;
  switch (node_->type) {
    case XML_ELEMENT_NODE:
      return NodeType::Element;
    case XML_ATTRIBUTE_NODE:
      return NodeType::Attribute;
    case XML_TEXT_NODE:
      return NodeType::Text;
    case XML_CDATA_SECTION_NODE:
      return NodeType::CData;
    case XML_PI_NODE:
      return NodeType::ProcessingInstruction;
    case XML_COMMENT_NODE:
      return NodeType::Comment;
    case XML_DOCUMENT_NODE:
      return NodeType::Document;
    default:
      return NodeType::Other;
  }
}

std::string Node::NodeName() const {
  if (node_ == nullptr) return {};
  switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
      // Chart walks ask every element for its name: no prefix is the common case.
      if (node_->ns == nullptr || node_->ns->prefix == nullptr) return FromXml(node_->name);
      return Utf8ToLatin1(QualifiedNameUtf8(node_->ns, node_->name));
    case XML_TEXT_NODE:
      return "#text";
    case XML_CDATA_SECTION_NODE:
      return "#cdata-section";
    case XML_COMMENT_NODE:
      return "#comment";
    case XML_DOCUMENT_NODE:
      return "#document";
    default:
      return FromXml(node_->name);
  }
}

std::string Node::TextContent() const {
  if (node_ == nullptr) return {};
  return TakeXmlString(xmlNodeGetContent(node_));
}

Node Node::FirstChild() const {
  // Only elements and the document expose children: an entity reference's children belong
  // to the entity's declaration, and the DTD's to the DTD.
  if (node_ == nullptr || (node_->type != XML_ELEMENT_NODE && node_->type != XML_DOCUMENT_NODE))
    return Node();
  return Node(node_->children);
}

Node Node::NextSibling() const {
  if (node_ == nullptr || node_->type == XML_DOCUMENT_NODE || IsUnplaced(node_)) return Node();
  return Node(node_->next);
}

Node Node::Parent() const {
  if (node_ == nullptr || node_->type == XML_DOCUMENT_NODE || IsUnplaced(node_)) return Node();
  return Node(node_->parent);
}

namespace {

xmlAttrPtr FindAttribute(xmlNodePtr element, std::string_view latin1Name) {
  if (element == nullptr || element->type != XML_ELEMENT_NODE) return nullptr;
  const std::string name = Latin1ToUtf8(latin1Name);
  for (xmlAttrPtr attr = element->properties; attr != nullptr; attr = attr->next)
    if (QualifiedNameEquals(attr->ns, attr->name, name)) return attr;
  return nullptr;
}

}  // namespace

std::string Node::GetAttribute(std::string_view name) const {
  xmlAttrPtr attr = FindAttribute(node_, name);
  if (attr == nullptr) return {};
  return Utf8ToLatin1(AttributeValueUtf8(attr));
}

bool Node::HasAttribute(std::string_view name) const { return FindAttribute(node_, name) != nullptr; }

void Node::SetAttribute(std::string_view name, std::string_view value) {
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return;
  const std::string utf8Value = Latin1ToUtf8(value);
  if (xmlAttrPtr attr = FindAttribute(node_, name)) {
    // Replaced in place, so the attribute keeps its position and its namespace.
    xmlFreeNodeList(attr->children);
    attr->children = nullptr;
    attr->last = nullptr;
    xmlNodePtr text = xmlNewDocTextLen(node_->doc, Utf(utf8Value), static_cast<int>(utf8Value.size()));
    if (text == nullptr) throw EOutOfMemory();
    LinkAsLastChild(reinterpret_cast<xmlNodePtr>(attr), text);
    return;
  }
  const std::string utf8Name = Latin1ToUtf8(name);
  // xmlNewProp stores the value as it is; it does not parse entity references in it.
  if (xmlNewProp(node_, Utf(utf8Name), Utf(utf8Value)) == nullptr) throw EOutOfMemory();
}

void Node::AppendChild(Node child) {
  xmlNodePtr node = child.node_;
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE || node == nullptr ||
      node->doc != node_->doc || !MayBeChild(node->type))
    return;
  // A node cannot go under itself or under one of its own descendants. Only a node with
  // children can be an ancestor, so a freshly made element costs no climb.
  if (node == node_) return;
  if (node->children != nullptr)
    for (xmlNodePtr up = node_->parent; up != nullptr; up = up->parent)
      if (up == node) return;
  xmlUnlinkNode(node);
  LinkAsLastChild(node_, node);
}

Node Node::FindChild(std::string_view name) const {
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return Node();
  const std::string utf8 = Latin1ToUtf8(name);
  for (xmlNodePtr child = node_->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE && QualifiedNameEquals(child->ns, child->name, utf8))
      return Node(child);
  return Node();
}

// ---- Document ----

Document::Document() : doc_(nullptr) {
  EnsureLibxmlInitialised();
  doc_ = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (doc_ == nullptr) throw EOutOfMemory();
}

Document::~Document() {
  if (xmlNodePtr holder = HolderOf(doc_)) {
    doc_->_private = nullptr;
    xmlFreeNode(holder);
  }
  xmlFreeDoc(doc_);
}

std::unique_ptr<Document> Document::ReadFile(const std::string& fileName, bool keepWhitespace,
                                             const std::string& baseUri, BeyondLatin1Names names) {
  EnsureLibxmlInitialised();
  // The parser takes its input's size as an int; a larger file is refused before it is read.
  const std::optional<std::string> data = ReadRegularFileUpTo(fileName, static_cast<size_t>(INT_MAX));
  if (!data) throw EXMLReadError(ReadErrorMessage(fileName, 0, "file too large"));

  std::unique_ptr<xmlParserCtxt, ParserContextDeleter> ctxt(xmlNewParserCtxt());
  if (!ctxt) throw EOutOfMemory();
  ParseErrors errors;
  errors.refuseBeyondLatin1 = names == BeyondLatin1Names::Refused;
  ctxt->sax->serror = &ErrorSink<xmlStructuredErrorFunc>::Handle;
  ctxt->sax->internalSubset = OnInternalSubset;
  ctxt->sax->entityDecl = OnEntityDeclaration;
  ctxt->sax->externalSubset = OnExternalSubset;
  ctxt->sax->startElementNs = OnStartElement;
  ctxt->_private = &errors;
  // Nothing external: no DTD loading, no entity substitution, no network; errors go only to
  // the handler above.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  std::unique_ptr<xmlDoc, DocDeleter> doc;
  {
    GenericErrorSilencer silencer;
    doc.reset(xmlCtxtReadMemory(ctxt.get(), data->data(), static_cast<int>(data->size()),
                                baseUri.empty() ? nullptr : baseUri.c_str(), nullptr, options));
  }
  if (errors.failure) std::rethrow_exception(errors.failure);
  if (errors.refusal)
    throw EXMLReadError(ReadErrorMessage(fileName, errors.refusal->Line, errors.refusal->Reason));
  if (!doc || !ctxt->wellFormed) {
    if (!errors.seen) errors.reason = "not well-formed";
    throw EXMLReadError(ReadErrorMessage(fileName, errors.line, errors.reason));
  }
  if (!keepWhitespace) DropBlankText(doc.get());
  return std::unique_ptr<Document>(new Document(doc.release()));
}

Node Document::CreateElement(std::string_view name) {
  const std::string utf8 = Latin1ToUtf8(name);
  xmlNodePtr element = xmlNewDocNode(doc_, nullptr, Utf(utf8), nullptr);
  if (element == nullptr) throw EOutOfMemory();
  LinkAsLastChild(EnsureHolder(doc_), element);
  return Node(element);
}

Node Document::DocumentElement() const { return Node(xmlDocGetRootElement(doc_)); }

void Document::SetDocumentElement(Node element) {
  xmlNodePtr node = element.Raw();
  if (node == nullptr || node->type != XML_ELEMENT_NODE || node->doc != doc_) return;
  xmlNodePtr old = xmlDocGetRootElement(doc_);
  if (old == node) return;
  xmlUnlinkNode(node);
  if (old != nullptr) {
    // The old root leaves the tree but stays alive for any handle that still points at it.
    xmlNodePtr prev = old->prev;
    Park(old);
    node->parent = reinterpret_cast<xmlNodePtr>(doc_);
    node->prev = prev;
    node->next = prev != nullptr ? prev->next : doc_->children;
    if (prev != nullptr)
      prev->next = node;
    else
      doc_->children = node;
    if (node->next != nullptr)
      node->next->prev = node;
    else
      doc_->last = node;
    return;
  }
  LinkAsLastChild(reinterpret_cast<xmlNodePtr>(doc_), node);
}

std::string Document::Version() const { return doc_ != nullptr ? FromXml(doc_->version) : std::string(); }

std::string Document::BaseUri() const {
  return doc_ != nullptr && doc_->URL != nullptr ? std::string(reinterpret_cast<const char*>(doc_->URL))
                                                 : std::string();
}

bool Document::Owns(Node node) const { return node && doc_ != nullptr && node.Raw()->doc == doc_; }

std::string FileNameToUri(const std::string& fileName) {
  const std::string expanded = ExpandFileName(fileName);
  const std::string path = HostPathOf(expanded).value_or(expanded);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') ||
                       std::string_view("-._~/!$&'()*+,;=:@").find(c) != std::string_view::npos;
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0x0F];
    }
  }
  return uri;
}

}  // namespace rtl::xml
