#pragma once
// Developer Studio's automation objects as the add-in uses them, declared from what the
// add-in relies on. Implemented by the stand-in IDE (platform/standin_ide) and, in the DLL, by
// adapters that reach the real objects by name through IDispatch (platform/win32).
// Every member may throw Error; callers handle it as their own failure.

#include <cstdint>
#include <memory>

#include "core/text.h"

namespace scrivlet {

class Commands;

// The active document's Selection.
struct ITextSelection {
  virtual ~ITextSelection() = default;
  virtual String Text() = 0;                       // reading Selection: the selected text
  virtual void setText(const String& text) = 0;    // typed over the selection or at the caret
  virtual std::int32_t CurrentLine() = 0;          // 1-based line of the caret
  virtual void SelectLine() = 0;                   // the caret's line, its break included
  virtual void Cancel() = 0;
  virtual void Delete() = 0;
  virtual void CharRight() = 0;
  virtual void LineUp(bool extend, std::int16_t& count) = 0;
  virtual void GoToLine(std::int16_t& line) = 0;
  virtual void SmartFormat() = 0;
  virtual void EndOfLine() = 0;
};

struct IGenericDocument {
  virtual ~IGenericDocument() = default;
  virtual std::shared_ptr<ITextSelection> Selection() = 0;
};

// Held from connection to disconnection; the add-in calls nothing on it.
struct IDebugger {
  virtual ~IDebugger() = default;
};

// The application events, delivered while a sink is advised.
struct IApplicationEvents {
  virtual ~IApplicationEvents() = default;
  virtual void BeforeApplicationShutDown() = 0;  // dispatch id 3
  virtual void BeforeBuildStart() = 0;           // dispatch id 1
};

struct IApplication {
  virtual ~IApplication() = default;
  virtual String Path() = 0;
  virtual std::shared_ptr<IGenericDocument> ActiveDocument() = 0;  // nullptr: no document
  virtual std::shared_ptr<IDebugger> Debugger() = 0;
  virtual void PrintToOutputWindow(const String& text) = 0;
  virtual void SetAddInInfo(std::intptr_t moduleHandle, std::shared_ptr<Commands> commands,
                            std::int32_t mediumBitmapId, std::int32_t largeBitmapId,
                            std::int32_t cookie) = 0;
  virtual bool AddCommand(const String& commandString, const String& methodName,
                          std::int32_t glyphIndex, std::int32_t cookie) = 0;
  virtual void AddCommandBarButton(std::int32_t buttonType, const String& commandName,
                                   std::int32_t cookie) = 0;

  // The event subscription; a sink stays advised until it is unadvised.
  virtual void Advise(IApplicationEvents* sink) = 0;
  virtual void Unadvise(IApplicationEvents* sink) = 0;
};

}  // namespace scrivlet
