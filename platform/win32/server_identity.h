// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// Scrivlet.dll's public identities, for the DLL and for those who load it: the classes,
// interfaces and type library of resources/scrivlet.idl (CLSID_DSAddin, IID_IDSAddIn,
// IID__Commands, DIID_ApplicationEvents, LIBID_Scrivlet, ...), the ProgID the IDE creates
// the add-in by, where the IDE lists its add-ins, and the dispatch ids of the two
// application events the add-in handles.
//   CLSIDFromProgID(kScrivletProgId, &id);   // id == CLSID_DSAddin once registered
//   kDevStudioAddInsKey + L"\\" + kScrivletProgId   // the add-in's key under HKCU

#include <windows.h>

#include <ole2.h>

#include "resources/scrivlet.h"

namespace scrivlet::win32 {

inline constexpr wchar_t kScrivletProgId[] = L"Scrivlet.DSAddin";
inline constexpr wchar_t kDevStudioAddInsKey[] = L"Software\\Microsoft\\DevStudio\\6.0\\AddIns";

inline constexpr WORD kTypeLibraryMajor = 2;
inline constexpr WORD kTypeLibraryMinor = 0;
inline constexpr LCID kTypeLibraryLocale = 0x0409;

inline constexpr DISPID kBeforeBuildStart = 1;
inline constexpr DISPID kBeforeApplicationShutDown = 3;

}  // namespace scrivlet::win32
