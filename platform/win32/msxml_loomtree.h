// Windows only: Win32 and COM code belongs in platform/win32.
#pragma once
// Loomtree over MSXML ("Msxml2.DOMDocument.6.0", else 3.0), the same tag file as the
// stand-in's library (see platform/loomtree/loomtree_element.h for its text):
//   setLoomtreeFactory(msxmlLoomtree());
//   auto parser = createLoomtreeParser();
//   parser->loadFile(u"C:\\IDE\\ScrivletINI.xml", -1);  // the flag has no effect
//   parser->getElement(u"Tags")->getText() == u"Tags"
// Reading takes the file's bytes within the limits of platform/loomtree/xml_limits.h, parses them with
// ProhibitDTD on, external resolution and validation off, and refuses any document type
// declaration, so nothing is expanded from a DTD or fetched; only element children count
// (getChild counts from 0).
// Saving refuses what XML cannot carry, and a file that reading would refuse, before it
// writes, then replaces the file whole.

#include "tags/loomtree.h"

namespace scrivlet::win32 {

LoomtreeFactory msxmlLoomtree();

}  // namespace scrivlet::win32
