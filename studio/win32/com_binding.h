// Windows only: the COM side of studio.exe belongs in studio/win32.
#pragma once
// The add-in reached as Developer Studio reaches Scrivlet.dll: found through the
// registry (addin_registry.h), created with CoCreateInstance for each connection, connected
// through IDSAddIn with the application object, its commands called by name on the object
// it gave to SetAddInInfo. The stand-in application gets one application object for the
// whole run, as the IDE has one.
//   ComBinding binding(dialogs);     // HostError unless the add-in is installed
//   binding.connect(app, -1, 1);     // CoCreateInstance, IDSAddIn::OnConnection
//   binding.invoke(u"Scrivlet");     // Invoke(GetIDsOfNames("Scrivlet"), DISPATCH_METHOD)
//   binding.disconnect(-1);          // IDSAddIn::OnDisconnection, then released
// The add-in's failures come back as the Error it reported; what keeps the IDE from
// creating the add-in at all is a HostError.

#include <memory>

#include "platform/win32/com/com_ptr.h"
#include "platform/win32/server_identity.h"
#include "studio/session/addin_binding.h"
#include "studio/win32/dialog_window_user.h"
#include "studio/win32/host_application.h"

namespace scrivlet::studio {

class ComBinding : public AddinBinding {
 public:
  // `dialogs` is the user at the add-in's dialog; its failure is the failure of the command.
  explicit ComBinding(DialogWindowUser& dialogs);

  std::int16_t connect(const std::shared_ptr<standin::StandinApplication>& app,
                       std::int16_t bFirstTime, std::int32_t dwCookie) override;
  void handParser(const std::string& parser) override;
  void disconnect(std::int16_t bLastTime) override;
  void invoke(const String& methodName) override;
  // Asked of Scrivlet.dll by its export ScrivletTakeTraceFailure: empty while it is not loaded.
  String takeTraceFailure() override;

 private:
  DialogWindowUser& dialogs_;
  CLSID addInClass_;
  win32::ComPtr<HostApplication> application_;
  win32::ComPtr<IDSAddIn> addin_;
};

}  // namespace scrivlet::studio
