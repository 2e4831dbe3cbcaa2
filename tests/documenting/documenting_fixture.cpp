/*
 * Gives the documenting tests a fresh tag set, an in-memory editor as the active document, and a
 * way to read the trace by procedure. The tags are built after the base fixture is set up. A
 * document must be opened before the command runs, since the command works on the active one. The
 * header check joins these steps and clears the trace first, so "Method End" can only come from
 * its own run.
 */
#include "tests/documenting/documenting_fixture.h"

#include <gmock/gmock.h>

#include "addin/mglobal.h"
#include "documenting/c_scrivlet.h"

namespace scrivlet::testing {

void DocumentingTest::SetUp() {
  TracedTest::SetUp();
  useTags(kTagNames);
}

void DocumentingTest::useTags(const std::vector<String>& names) {
  // Replaces the global set, so values from earlier calls are gone and names left out are absent.
  gDocTags = std::make_shared<CDocTags>();
  for (const auto& name : names) {
    auto tag = std::make_shared<CTag>();
    tag->setTagName(name);
    gDocTags->Tags().Add(tag, name);
  }
}

void DocumentingTest::setTag(const String& name, const String& value) {
  gDocTags->Tags().Item(name)->setVal(value);
}

std::shared_ptr<standin::TextEditor> DocumentingTest::openDocument(const std::string& bytes,
                                                                   std::size_t line) {
  auto document = standin::TextEditor::fromBytes(bytes);
  document->moveToLine(line);
  app->activeDocument = document;
  return document;
}

void DocumentingTest::documentCurrentMethod() { CScrivlet().documentCurrentMethod(); }

std::vector<String> DocumentingTest::messagesOf(const String& procedure) const {
  // The bar closes the name, so a longer procedure name with the same beginning does not match.
  const auto head = procedure + u"|";
  std::vector<String> messages;
  for (const auto& entry : traceEntries()) {
    if (startsWith(entry, head)) messages.push_back(entry.substr(head.size()));
  }
  return messages;
}

String DocumentingTest::extracted() const {
  static constexpr StringView kExtracted = u"Method extracted: ";
  for (const auto& message : messagesOf(u"documentCurrentMethod()")) {
    if (startsWith(message, kExtracted)) return message.substr(kExtracted.size());
  }
  ADD_FAILURE() << "no \"Method extracted: \" in the trace";
  return String();
}

void DocumentingTest::verifyHeaderAt(const char* file, int line, const std::string& expected,
                                     const std::string& document, std::size_t caretLine) {
  ::testing::ScopedTrace trace(file, line, document + " at line " + std::to_string(caretLine));
  files->lines.clear();
  const auto editor = openDocument(document, caretLine);
  documentCurrentMethod();
  EXPECT_EQ(editor->toBytes(), expected);
  EXPECT_THAT(messagesOf(u"documentCurrentMethod()"), ::testing::Contains(u"Method End"));
}

}  // namespace scrivlet::testing
