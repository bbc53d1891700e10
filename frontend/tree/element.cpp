// TPasElement: reference counting, name paths, hint words and the base texts.

#include "frontend/tree/element.h"

#include "frontend/tree/declarations.h"
#include "frontend/tree/members.h"
#include "frontend/tree/tree_messages.h"

constinit const TPasClassInfo TPasElement::ClassInfo{"TPasElement", nullptr,
                                                     &NewPasElement<TPasElement>};

void TPasElementBase::OfferToVisitor(TPassTreeVisitor* /*visitor*/) { throw EAbstractError(); }

namespace {

// Destroying an element releases what it owns, which destroys those in turn: a chain as long
// as the input (an ancestor chain, a long sum in a constant) would nest as deep. Beyond this
// nesting, elements to be destroyed are queued instead, and the outermost destruction
// destroys them one after another. Ordinary trees never nest this deep, so they are
// destroyed exactly in their owners' order. Each thread unwinds its own destructions: trees
// of different threads never meet in one queue.
constexpr int kMaxNestedDestruction = 256;

thread_local int destructionNesting = 0;
thread_local TPasElement* deferredHead = nullptr;
thread_local TPasElement* deferredTail = nullptr;

}  // namespace

void TPasElement::ReleaseRef() noexcept {
  // A release too many reads a destroyed element here: the sanitizer build reports it as a
  // use after free.
  if (RefCount != 0) {
    --RefCount;
    return;
  }
  Destroy(this);
}

void TPasElement::Destroy(TPasElement* element) noexcept {
  if (destructionNesting >= kMaxNestedDestruction) {
    element->nextDeferredRelease_ = nullptr;
    (deferredTail != nullptr ? deferredTail->nextDeferredRelease_ : deferredHead) = element;
    deferredTail = element;
    return;
  }
  ++destructionNesting;
  delete element;
  if (destructionNesting == 1) {
    while (TPasElement* next = deferredHead) {
      deferredHead = next->nextDeferredRelease_;
      if (deferredHead == nullptr) deferredTail = nullptr;
      delete next;
    }
  }
  --destructionNesting;
}

void TPasElement::OfferToVisitor(TPassTreeVisitor* visitor) { visitor->HandleElement(this); }

void TPasElement::AppendHintWords(bool addSemicolon, std::string& text) const {
  if (Hints.Empty()) return;
  if (addSemicolon) text += ';';
  for (size_t hint = 0; hint < HintTexts.size(); ++hint) {
    if (!Hints.Contains(static_cast<TPasMemberHint>(hint))) continue;
    text += ' ';
    text += HintTexts[hint];
    text += ';';
  }
}

std::string TPasElement::KindDescription() const { return pastree::SPasTreeElement.Text(); }

namespace {

// Puts an enclosing name in front of the path built so far.
void PrependName(const std::string& name, std::string& path) {
  if (name.empty()) return;
  if (path.empty()) {
    path = name;
  } else {
    path.insert(0, 1, '.');
    path.insert(0, name);
  }
}

std::string NamePath(const TPasElement& element, bool stopAtDeclarations) {
  std::string path = element.Name;
  for (const TPasElement* p = element.Parent; p != nullptr; p = p->Parent) {
    if (stopAtDeclarations && p->Is<TPasDeclarations>()) break;
    if (p->IsExactly<TPasOverloadedProc>()) continue;
    PrependName(p->Name, path);
  }
  return path;
}

}  // namespace

std::string TPasElement::QualifiedName() const { return NamePath(*this, true); }

std::string TPasElement::RootPathName() const { return NamePath(*this, false); }

TPasModule* TPasElement::OwningModule() const {
  if (IsExactly<TPasPackage>()) return nullptr;
  for (const TPasElement* e = this; e != nullptr; e = e->Parent)
    if (e->IsExactly<TPasModule>())
      return const_cast<TPasModule*>(static_cast<const TPasModule*>(e));
  return nullptr;
}
