#pragma once
// Stand-in only: Loomtree over libxml2, for files on drive C.
//   setLoomtreeFactory(libxml2Loomtree(DriveC("/home/u/.scrivlet/drive_c")));
//   auto parser = createLoomtreeParser();
//   parser->loadFile(u"C:\\IDE\\ScrivletINI.xml", -1);  // the flag has no effect
//   parser->getElement(u"Tags")->getText() == u"Tags"
// The nodes and the file's text are those both hosts share (platform/loomtree/loomtree_element.h), the
// errors those of tags/loomtree_errors.h; libxml2 only parses. Only element children count
// as children (getChild counts from 0). Reading takes only a regular file (or a link to one)
// within the limits of platform/loomtree/xml_limits.h, and refuses any document type declaration before
// it reads what it declares, so nothing is expanded or fetched. Saving replaces
// the file as replaceFile does (platform/files/file_replacement.h); a value that XML
// cannot carry (U+0001, a lone surrogate), or a file that reading would refuse, makes
// saveFile fail before anything is written.

#include "platform/standin_ide/drive_c.h"
#include "tags/loomtree.h"

namespace scrivlet::standin {

LoomtreeFactory libxml2Loomtree(DriveC driveC);

}  // namespace scrivlet::standin
