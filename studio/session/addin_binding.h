#pragma once
// How the stand-in IDE reaches the add-in. The direct binding calls the add-in's classes in
// this process; a COM binding creates Scrivlet.dll's DSAddin and calls it through IDSAddIn
// and IDispatch. The session above it is the same for both.
// An Error thrown by any member is the failure the add-in returned to the IDE; a
// standin::HostFailure is the host's own, raised inside the call by its side of the dialog.

#include <cstdint>
#include <memory>
#include <string>

#include "core/text.h"
#include "platform/standin_ide/standin_application.h"

namespace scrivlet::studio {

struct AddinBinding {
  virtual ~AddinBinding() = default;
  // Creates the add-in and calls its OnConnection with `app`; the result it returned
  // (true is -1). The add-in stays created until disconnect, also after a failure.
  virtual std::int16_t connect(const std::shared_ptr<standin::StandinApplication>& app,
                               std::int16_t bFirstTime, std::int32_t dwCookie) = 0;
  // Before a connection: the reader of the declaration for the add-in's run, "exact" or
  // "heuristic", put where the add-in looks at its connection (SCRIVLET_PARSER in the
  // environment of the process that holds it).
  virtual void handParser(const std::string& parser) = 0;
  // OnDisconnection; the add-in is released afterwards, also when it failed.
  virtual void disconnect(std::int16_t bLastTime) = 0;
  // The method of that name, without arguments, on the object given to SetAddInInfo.
  virtual void invoke(const String& methodName) = 0;
  // What the add-in's trace file last could not be appended with, taken once (empty when
  // nothing failed since): "C:\AddInLog.txt could not be appended to: File too large".
  virtual String takeTraceFailure() = 0;
};

}  // namespace scrivlet::studio
