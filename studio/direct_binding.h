#pragma once
// The add-in's classes called in this process, as the IDE would call the COM server:
// a new DSAddin for each connection, commands looked up by their method name.
//   binding.connect(app, -1, 1);  binding.invoke(u"Scrivlet");  // Commands::Scrivlet
//   binding.invoke(u"Nothing")   // throws Error -2147352570 "Unknown name."

#include <memory>

#include "addin/ds_addin.h"
#include "studio/session/addin_binding.h"

namespace scrivlet::studio {

class DirectBinding : public AddinBinding {
 public:
  std::int16_t connect(const std::shared_ptr<standin::StandinApplication>& app,
                       std::int16_t bFirstTime, std::int32_t dwCookie) override;
  void handParser(const std::string& parser) override;
  void disconnect(std::int16_t bLastTime) override;
  void invoke(const String& methodName) override;
  String takeTraceFailure() override;

 private:
  std::shared_ptr<standin::StandinApplication> app_;
  std::unique_ptr<DSAddin> addin_;
};

}  // namespace scrivlet::studio
