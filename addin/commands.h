#pragma once
// The object that carries the add-in's two commands and receives the IDE's application
// events. Only DSAddin makes it; the IDE calls its commands by name through the object
// given to SetAddInInfo.
//   auto commands = std::make_shared<Commands>();
//   commands->set_m_app(app);     // app->Advise(commands.get())
//   commands->set_m_app(nullptr);  // app->Unadvise(commands.get())

#include <cstdint>
#include <memory>

#include "addin/ide.h"

namespace scrivlet {

class Commands : public IApplicationEvents {
 public:
  Commands() = default;
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;
  // Still advised when it goes (a failed connection that was never disconnected): the
  // application must not keep calling a sink that no longer exists.
  ~Commands() override;

  const std::shared_ptr<IApplication>& m_app() const { return m_app_; }
  // Unadvises the application held so far, then advises the new one (none for nullptr).
  void set_m_app(std::shared_ptr<IApplication> app);
  const std::shared_ptr<IDebugger>& m_debugger() const { return m_debugger_; }
  void set_m_debugger(std::shared_ptr<IDebugger> debugger) { m_debugger_ = std::move(debugger); }

  void CustomizeDoc();
  void Scrivlet();
  std::int16_t hasActiveDocument();  // -1 with an active document; 0 without, or on any error

  void m_app_BeforeApplicationShutDown();
  void m_app_BeforeBuildStart();
  // True once the IDE has announced its shutdown to this object, whether or not the save
  // it made succeeded.
  bool shutDownAnnounced() const { return m_bShutDownAnnounced; }

  void BeforeApplicationShutDown() override { m_app_BeforeApplicationShutDown(); }
  void BeforeBuildStart() override { m_app_BeforeBuildStart(); }

 private:
  std::shared_ptr<IApplication> m_app_;
  std::shared_ptr<IDebugger> m_debugger_;
  bool m_bShutDownAnnounced = false;
};

}  // namespace scrivlet
