#pragma once
// Fixture for the Scrivlet command: the traced FakeApplication with a stand-in editor as its
// active document and a tag set of the six tags, all empty, filled without a tag file.
//   openDocument("bool f(int a);\n", 1); documentCurrentMethod();
//   verifyHeader(expected_document, document, caret_line);   // both as file bytes

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/standin_ide/text_editor.h"
#include "tags/c_doc_tags.h"
#include "tests/support/traced_test.h"

namespace scrivlet::testing {

inline const std::vector<String> kTagNames = {u"General", u"DocStart", u"Param",
                                              u"RetVal",  u"SeeAlso",  u"DocEnd"};

class DocumentingTest : public TracedTest {
 protected:
  void SetUp() override;

  // A fresh tag set holding `names`, all values empty.
  void useTags(const std::vector<String>& names);
  void setTag(const String& name, const String& value);

  // The document of `bytes` with the caret at the start of `line`, made the active one.
  std::shared_ptr<standin::TextEditor> openDocument(const std::string& bytes, std::size_t line);
  void documentCurrentMethod();

  // The trace lines written under `procedure` ("proc|message" reduced to the message).
  std::vector<String> messagesOf(const String& procedure) const;
  // The method text as documentCurrentMethod traced it.
  String extracted() const;

  void verifyHeaderAt(const char* file, int line, const std::string& expected,
                      const std::string& document, std::size_t caretLine);
};

}  // namespace scrivlet::testing

// Documents the method at caret_line of `document` and compares the whole document after.
#define verifyHeader(...) verifyHeaderAt(__FILE__, __LINE__, __VA_ARGS__)
