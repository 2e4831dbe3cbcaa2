#pragma once
// Cuts a text into 1-based fields at every occurrence of a separator, empty fields
// included; n occurrences give n + 1 fields. The split runs lazily on the first Count or
// Fields after a change and is kept until the next change.
//   CStringSplitter s; s.Init(u"a,b,,c", u",", 0);
//   s.Count() == 4; s.Fields(1) == u"a"; s.Fields(3) == u""; s.Fields(5) throws.
//   u",a," at u"," gives u"", u"a", u""; u"aaa" at u"aa" gives u"", u"a";
//   u"abc" at u"" gives u"abc"; an empty text gives Count 0.
//   Mode 1 compares caselessly: u"aXbxc" at u"x" gives u"a", u"b", u"c" (mode 0: u"aXb", u"c").
// Every failure inside any member, creation included, reaches the caller as
// componentFailureError(): a Fields index outside 1..Count, more than 32767 fields read
// through Count, running out of memory.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/text.h"

namespace scrivlet {

// -2147203283 (0x8004472D), "<library>.CStringSplitter", "CStringSplitter component failure"
Error componentFailureError();

class CStringSplitter {
 public:
  CStringSplitter();

  // Stores all three and marks the split stale; splits nothing yet.
  void Init(const String& Text, const String& Separator, std::int32_t Compare);
  // The same, taking over a text made for it (another splitter's field) in place of a copy.
  void Init(String&& Text, const String& Separator, std::int32_t Compare);

  // 0 compares exactly, 1 without regard to letter case; any other mode compares exactly.
  void setCompare(std::int32_t vData);
  std::int32_t Compare() const;

  std::int16_t Count();
  String Fields(std::int16_t Index);
  // Fields(Index) moved out of the splitter, its text cut down to the field in place; the
  // splitter is left with an empty text (Count 0). A field of megabytes is not copied.
  //   s.Init(u"f(int a", u"(", 0); s.takeField(2) == u"int a"; s.Count() == 0
  String takeField(std::int16_t Index);

  void setSeparator(const String& vData);
  String Separator() const;

  void setText(const String& vData);
  String Text() const;

 private:
  void splitText();

  String m_text;
  String m_separator;
  std::int32_t m_compare = 0;
  bool m_bSplit = false;
  std::int32_t m_count = 0;
  // Each field's first position (0-based) and length in m_text: the fields are not copies.
  std::vector<std::pair<std::size_t, std::size_t>> m_fields;
};

}  // namespace scrivlet
