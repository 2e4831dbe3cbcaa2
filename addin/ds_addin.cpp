#include "addin/ds_addin.h"

#include <exception>

#include "addin/mglobal.h"
#include "core/error.h"
#include "core/int16.h"
#include "core/module_identity.h"
#include "tags/c_doc_tags.h"

namespace scrivlet {
namespace {

constexpr std::int32_t kMediumGlyphBitmap = 1;
constexpr std::int32_t kLargeGlyphBitmap = 2;
constexpr std::int32_t kGlyphButton = 1;

}  // namespace

std::int16_t DSAddin::IDSAddIn_OnConnection(std::shared_ptr<IApplication> pApp,
                                            std::int16_t bFirstTime, std::int32_t dwCookie) {
  m_commands_ = std::make_shared<Commands>();
  m_commands_->set_m_app(pApp);
  if (!pApp) throw objectNotSetError();
  m_commands_->set_m_debugger(pApp->Debugger());
  gApp = pApp;
  m_cookie_ = toInt16(dwCookie);

  const auto& app = m_commands_->m_app();
  app->SetAddInInfo(moduleIdentity().instanceHandle, m_commands_, kMediumGlyphBitmap,
                    kLargeGlyphBitmap, dwCookie);
  app->AddCommand(String(kScrivletCommandString), u"Scrivlet", 0, dwCookie);
  app->AddCommand(String(kCustomizeDocCommandString), u"CustomizeDoc", 1, dwCookie);
  if (bFirstTime == kTrue16) {
    app->AddCommandBarButton(kGlyphButton, u"Scrivlet", dwCookie);
    app->AddCommandBarButton(kGlyphButton, u"CustomizeDoc", dwCookie);
  }

  gDocTags = std::make_shared<CDocTags>();
  gDocTags->Init();
  return kTrue16;
}

void DSAddin::IDSAddIn_OnDisconnection(std::int16_t) {
  if (!m_commands_) throw objectNotSetError();
  // Without a shutdown first, the edits since connection would be lost: a later connection
  // loads the tag file afresh. After a shutdown, its own save has had its say.
  std::exception_ptr saveFailure;
  if (gDocTags && !m_commands_->shutDownAnnounced()) {
    try {
      gDocTags->save();
    } catch (...) {
      saveFailure = std::current_exception();
    }
  }
  // The IDE is letting go of the add-in either way: end the subscription before reporting.
  m_commands_->set_m_app(nullptr);
  m_commands_->set_m_debugger(nullptr);
  m_commands_.reset();
  if (saveFailure) std::rethrow_exception(saveFailure);
}

}  // namespace scrivlet
