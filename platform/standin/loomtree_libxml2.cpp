#include "platform/standin/loomtree_libxml2.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/int16.h"

namespace scrivlet::standin {
namespace {

Error loomtreeError(LoomtreeErrorNumber number, const String& description) {
  return Error(number, u"Loomtree", description);
}

const xmlChar* xml(const std::string& utf8) { return reinterpret_cast<const xmlChar*>(utf8.c_str()); }

String systemMessage(int error) {
  return fromUtf8(std::generic_category().message(error));
}

String hex(char32_t codePoint) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  String digits;
  do {
    digits.insert(digits.begin(), kDigits[codePoint % 16]);
    codePoint /= 16;
  } while (codePoint != 0);
  while (digits.size() < 4) digits.insert(digits.begin(), u'0');
  return u"U+" + digits;
}

// The first code point of `text` that XML 1.0 cannot carry, even as a character reference.
std::optional<char32_t> firstCharacterXmlCannotCarry(StringView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return c;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) return c;
    if (c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) return c;
  }
  return std::nullopt;
}

void checkName(const String& name) {
  if (firstCharacterXmlCannotCarry(name) || xmlValidateNCName(xml(toUtf8(name)), 0) != 0) {
    throw loomtreeError(kLoomtreeNotAName, u"Not an XML name: \"" + name + u"\"");
  }
}

// Everything libxml2 reports while one of these lives is kept here, never printed.
class LibxmlErrors {
 public:
  LibxmlErrors() { xmlSetStructuredErrorFunc(this, &record); }
  ~LibxmlErrors() { xmlSetStructuredErrorFunc(nullptr, &ignore); }
  LibxmlErrors(const LibxmlErrors&) = delete;
  LibxmlErrors& operator=(const LibxmlErrors&) = delete;

  // The first error, "message (line n)", or `fallback` when libxml2 said nothing.
  String first(const String& fallback) const { return first_.empty() ? fallback : first_; }

 private:
  template <class ErrorPointer>
  static void record(void* self, ErrorPointer error) {
    auto& errors = *static_cast<LibxmlErrors*>(self);
    if (!errors.first_.empty() || !error || error->level < XML_ERR_ERROR || !error->message) return;
    errors.first_ = trimBlanks(replaceAll(fromUtf8(error->message), u"\n", u" "));
    if (error->line > 0) errors.first_ += u" (line " + decimal(error->line) + u")";
  }
  template <class ErrorPointer>
  static void ignore(void*, ErrorPointer) {}

  String first_;
};

// One element: a name, named text values in the order first set, ordered children. A node
// that is not yet an element has none of these.
class Node final : public LoomtreeNode {
 public:
  String getText() override { return name_; }

  std::int16_t childCount() override { return toInt16(static_cast<std::int64_t>(children_.size())); }

  void createElement(const std::int32_t& kind, const String& name) override {
    if (kind != kLoomtreeElement) throw invalidCallError();
    checkName(name);
    element_ = true;
    name_ = name;
    values_.clear();
    children_.clear();
  }

  bool getChild(const std::int16_t& index, std::shared_ptr<LoomtreeNode>& child) override {
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return false;
    child = children_[static_cast<std::size_t>(index)];
    return true;
  }

  void setValue(const String& name, const String& value) override {
    requireElement();
    checkName(name);
    for (auto& held : values_) {
      if (held.first == name) {
        held.second = value;
        return;
      }
    }
    values_.emplace_back(name, value);
  }

  // A node that is not an element may be appended; saveFile refuses a tree that holds one.
  void appendChild(const std::shared_ptr<LoomtreeNode>& child) override {
    requireElement();
    auto node = std::dynamic_pointer_cast<Node>(child);
    if (!node) throw loomtreeError(kLoomtreeCannotAppend, u"The child is not a Loomtree node");
    if (node->holds(this)) throw loomtreeError(kLoomtreeCannotAppend, u"A node cannot be its own descendant");
    children_.push_back(std::move(node));
  }

  String getValue(const String& name) override {
    for (const auto& held : values_) {
      if (held.first == name) return held.second;
    }
    return {};
  }

  // The element named `name`: `node` itself or the first below it in document order.
  static std::shared_ptr<Node> find(const std::shared_ptr<Node>& node, const String& name) {
    if (node->name_ == name) return node;
    for (const auto& child : node->children_) {
      if (auto hit = find(child, name)) return hit;
    }
    return nullptr;
  }

  static std::shared_ptr<Node> fromXml(xmlNode* element) {
    auto node = std::make_shared<Node>();
    node->element_ = true;
    node->name_ = qualifiedName(element->ns, element->name);
    for (xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
      const std::unique_ptr<xmlChar, void (*)(xmlChar*)> text(
          xmlNodeListGetString(element->doc, attribute->children, 1), [](xmlChar* p) { xmlFree(p); });
      node->values_.emplace_back(qualifiedName(attribute->ns, attribute->name),
                                 text ? fromUtf8(reinterpret_cast<const char*>(text.get())) : String());
    }
    for (xmlNode* child = element->children; child; child = child->next) {
      if (child->type == XML_ELEMENT_NODE) node->children_.push_back(fromXml(child));
    }
    return node;
  }

  // Fails, before anything is built, when the tree holds what XML cannot carry.
  void checkWritable() const {
    if (!element_) throw loomtreeError(kLoomtreeNotAnElement, u"The tree holds a node that is not an element");
    for (const auto& [name, value] : values_) {
      if (const auto bad = firstCharacterXmlCannotCarry(value)) {
        throw loomtreeError(kLoomtreeCharacterNotAllowed, u"The value " + name + u" of " + name_ +
                                                      u" holds the character " + hex(*bad) +
                                                      u", which an XML file cannot carry");
      }
    }
    for (const auto& child : children_) child->checkWritable();
  }

  xmlNode* toXml(xmlDoc* doc) const {
    xmlNode* element = xmlNewDocNode(doc, nullptr, xml(toUtf8(name_)), nullptr);
    if (!element) throw outOfMemoryError();
    for (const auto& [name, value] : values_) {
      if (!xmlSetProp(element, xml(toUtf8(name)), xml(toUtf8(value)))) {
        xmlFreeNode(element);
        throw outOfMemoryError();
      }
    }
    for (const auto& child : children_) {
      xmlNode* built = nullptr;
      try {
        built = child->toXml(doc);
      } catch (...) {
        xmlFreeNode(element);
        throw;
      }
      xmlAddChild(element, built);
    }
    return element;
  }

 private:
  static String qualifiedName(const xmlNs* ns, const xmlChar* name) {
    String qualified;
    if (ns && ns->prefix) qualified = fromUtf8(reinterpret_cast<const char*>(ns->prefix)) + u":";
    return qualified + fromUtf8(reinterpret_cast<const char*>(name));
  }

  void requireElement() const {
    if (!element_) throw loomtreeError(kLoomtreeNotAnElement, u"The node is not an element");
  }

  bool holds(const Node* node) const {
    if (this == node) return true;
    for (const auto& child : children_) {
      if (child->holds(node)) return true;
    }
    return false;
  }

  bool element_ = false;
  String name_;
  std::vector<std::pair<String, String>> values_;
  std::vector<std::shared_ptr<Node>> children_;
};

using Document = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

void freeDocument(xmlDoc* doc) { xmlFreeDoc(doc); }

// Set while a document is read: a declared entity stops the parser at once, before any
// reference to it is met.
thread_local bool tEntityDeclared = false;

void refuseEntity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  tEntityDeclared = true;
  xmlStopParser(static_cast<xmlParserCtxt*>(context));
}

void refuseUnparsedEntity(void* context, const xmlChar*, const xmlChar*, const xmlChar*,
                          const xmlChar*) {
  tEntityDeclared = true;
  xmlStopParser(static_cast<xmlParserCtxt*>(context));
}

std::shared_ptr<Node> parseTree(const std::string& bytes, const String& path) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    throw loomtreeError(kLoomtreeCannotRead, path + u" is too large to read");
  }
  LibxmlErrors errors;
  const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxt*)> parser(
      xmlNewParserCtxt(), [](xmlParserCtxt* p) { xmlFreeParserCtxt(p); });
  if (!parser) throw outOfMemoryError();
  parser->sax->entityDecl = refuseEntity;
  parser->sax->unparsedEntityDecl = refuseUnparsedEntity;
  tEntityDeclared = false;
  const Document doc(xmlCtxtReadMemory(parser.get(), bytes.data(), static_cast<int>(bytes.size()),
                                       nullptr, nullptr, XML_PARSE_NONET),
                     freeDocument);
  if (tEntityDeclared) {
    throw loomtreeError(kLoomtreeEntitiesDeclared,
                        path + u" declares entities in its document type, which Loomtree does not read");
  }
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) {
    throw loomtreeError(kLoomtreeNotWellFormed, path + u" is not well-formed XML: " +
                                            errors.first(u"no root element"));
  }
  return Node::fromXml(root);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string readWholeFile(const std::filesystem::path& host, const String& path) {
  const auto fail = [&](int error) {
    return loomtreeError(kLoomtreeCannotRead, u"Cannot read " + path + u": " + systemMessage(error));
  };
  FileDescriptor file(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw fail(errno);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) throw fail(errno);
  if (S_ISDIR(status.st_mode)) throw fail(EISDIR);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const auto n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fail(errno);
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// A new file beside the target; removed again unless it has been renamed over the target.
class FileBeside {
 public:
  explicit FileBeside(const std::filesystem::path& target) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      path_ = target.parent_path() / ("." + target.filename().string() + "." +
                                      std::to_string(::getpid()) + "." + std::to_string(++counter) +
                                      ".tmp");
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    created_ = fd_ >= 0;
    error_ = created_ ? 0 : errno;
  }
  ~FileBeside() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !renamed_) ::unlink(path_.c_str());
  }
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;

  // Writes, syncs, closes and renames over `target`; errno of the first failure, or 0.
  int replace(const std::filesystem::path& target, const std::string& bytes) {
    if (error_ != 0) return error_;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd_, old.st_mode & 07777) != 0) {
      return errno;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      const auto n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd_) != 0) return errno;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return errno;
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    renamed_ = true;
    syncFolder(target.parent_path());
    return 0;
  }

 private:
  // Makes the rename itself durable; the file is already replaced, so a failure here is
  // not one of the save.
  static void syncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
  }

  std::filesystem::path path_;
  int fd_ = -1;
  int error_ = 0;
  bool created_ = false;
  bool renamed_ = false;
};

class Parser final : public LoomtreeParser {
 public:
  explicit Parser(DriveC driveC) : driveC_(std::move(driveC)) {}

  void loadFile(const String& path, const std::int32_t&) override {
    root_ = parseTree(readWholeFile(driveC_.hostPath(path), path), path);
    found_.reset();
  }

  std::shared_ptr<LoomtreeNode> getElement(const String& name) override {
    if (!root_) throw loomtreeError(kLoomtreeNoDocument, u"No document is loaded");
    if (!found_ || found_->getText() != name) {
      auto hit = Node::find(root_, name);
      if (!hit) throw loomtreeError(kLoomtreeNoSuchElement, u"The document has no element " + name);
      found_ = std::move(hit);
    }
    return found_;
  }

  void setRoot(const std::shared_ptr<LoomtreeNode>& node) override {
    auto root = std::dynamic_pointer_cast<Node>(node);
    if (!root) throw loomtreeError(kLoomtreeCannotAppend, u"The root is not a Loomtree node");
    root_ = std::move(root);
    found_.reset();
  }

  void saveFile(const String& path) override {
    if (!root_) throw loomtreeError(kLoomtreeNoDocument, u"The document has no root");
    const auto host = driveC_.hostPath(path);
    root_->checkWritable();
    const auto bytes = serialize();
    FileBeside file(host);
    if (const int error = file.replace(host, bytes)) {
      throw loomtreeError(kLoomtreeCannotWrite, u"Cannot write " + path + u": " + systemMessage(error));
    }
  }

 private:
  std::string serialize() const {
    LibxmlErrors errors;
    const Document doc(xmlNewDoc(xml("1.0")), freeDocument);
    if (!doc) throw outOfMemoryError();
    xmlDocSetRootElement(doc.get(), root_->toXml(doc.get()));
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &text, &size, "UTF-8", 1);
    const std::unique_ptr<xmlChar, void (*)(xmlChar*)> owned(text, [](xmlChar* p) { xmlFree(p); });
    if (!text || size < 0) {
      throw loomtreeError(kLoomtreeCannotWrite, u"Cannot build the document: " + errors.first(u"libxml2 failed"));
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
  }

  DriveC driveC_;
  std::shared_ptr<Node> root_;
  // The element getElement found last, kept while it has that name: the tag set asks for
  // "Tags" once per child, and searching from the root each time would cost every element
  // in front of it each time.
  std::shared_ptr<Node> found_;
};

}  // namespace

LoomtreeFactory libxml2Loomtree(DriveC driveC) {
  xmlInitParser();
  return {[driveC] { return std::unique_ptr<LoomtreeParser>(std::make_unique<Parser>(driveC)); },
          [] { return std::shared_ptr<LoomtreeNode>(std::make_shared<Node>()); }};
}

}  // namespace scrivlet::standin
