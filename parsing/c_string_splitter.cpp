#include "parsing/c_string_splitter.h"

#include <utility>

#include "core/int16.h"
#include "core/module_identity.h"

namespace scrivlet {
namespace {

constexpr std::int32_t kFieldsKept = 32768;
constexpr std::size_t kFewFields = 8;

// Runs one member's body; whatever fails inside becomes the component failure error.
template <class Body>
auto guarded(Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    throw componentFailureError();
  }
}

}  // namespace

Error componentFailureError() {
  return Error(-2147203283, moduleIdentity().baseName + u".CStringSplitter",
               u"CStringSplitter component failure");
}

CStringSplitter::CStringSplitter() {
  // Assigning the literal itself trips GCC 12's false -Wrestrict at -O2.
  guarded([this] { m_separator = String(u" "); });
}

void CStringSplitter::Init(const String& Text, const String& Separator, std::int32_t Compare) {
  guarded([&] {
    m_text = Text;
    m_separator = Separator;
    m_compare = Compare;
    m_bSplit = false;
  });
}

void CStringSplitter::Init(String&& Text, const String& Separator, std::int32_t Compare) {
  guarded([&] {
    m_text = std::move(Text);
    m_separator = Separator;
    m_compare = Compare;
    m_bSplit = false;
  });
}

void CStringSplitter::setCompare(std::int32_t vData) {
  guarded([&] {
    m_compare = vData;
    m_bSplit = false;
  });
}

std::int32_t CStringSplitter::Compare() const {
  return guarded([&] { return m_compare; });
}

std::int16_t CStringSplitter::Count() {
  return guarded([&] {
    if (!m_bSplit) splitText();
    return toInt16(m_count);
  });
}

String CStringSplitter::Fields(std::int16_t Index) {
  return guarded([&] {
    if (!m_bSplit) splitText();
    if (Index < 1 || Index > m_count) throw subscriptError();
    const auto [start, size] = m_fields[static_cast<std::size_t>(Index - 1)];
    return m_text.substr(start, size);
  });
}

String CStringSplitter::takeField(std::int16_t Index) {
  return guarded([&] {
    if (!m_bSplit) splitText();
    if (Index < 1 || Index > m_count) throw subscriptError();
    const auto [start, size] = m_fields[static_cast<std::size_t>(Index - 1)];
    m_text.erase(start + size);
    m_text.erase(0, start);
    String field = std::move(m_text);
    m_text.clear();
    m_bSplit = false;
    return field;
  });
}

void CStringSplitter::setSeparator(const String& vData) {
  guarded([&] {
    m_separator = vData;
    m_bSplit = false;
  });
}

String CStringSplitter::Separator() const {
  return guarded([&] { return m_separator; });
}

void CStringSplitter::setText(const String& vData) {
  guarded([&] {
    m_text = vData;
    m_bSplit = false;
  });
}

String CStringSplitter::Text() const {
  return guarded([&] { return m_text; });
}

void CStringSplitter::splitText() {
  const auto length = static_cast<std::int32_t>(m_separator.size());
  const auto find = [this](std::int32_t start) {
    return m_compare == 1 ? instrCaseless(m_text, m_separator, start)
                          : instr(m_text, m_separator, start);
  };
  const auto addField = [this](std::int32_t start, std::int32_t size) {
    m_fields.emplace_back(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(size));
    ++m_count;
  };

  m_count = 0;
  m_fields.clear();
  // Most texts cut are a few fields (a parameter's words): one allocation holds them.
  m_fields.reserve(kFewFields);
  if (!m_text.empty()) {
    if (length == 0) {
      addField(1, static_cast<std::int32_t>(m_text.size()));
    } else {
      std::int32_t start = 1;
      for (auto pos = find(start); pos > 0; pos = find(start)) {
        addField(start, pos - start);
        start = pos + length;
        // No index reaches past 32767, and one field more fails Count as all of them would:
        // a signature of a million parameters is not held a million times.
        if (m_count == kFieldsKept) {
          m_bSplit = true;
          return;
        }
      }
      addField(start, static_cast<std::int32_t>(m_text.size()) - start + 1);
    }
  }
  m_bSplit = true;
}

}  // namespace scrivlet
