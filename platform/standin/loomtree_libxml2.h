#pragma once
// Stand-in only: Loomtree over libxml2, for files on drive C.
//   setLoomtreeFactory(libxml2Loomtree(DriveC("/home/u/.scrivlet/drive_c")));
//   auto parser = createLoomtreeParser();
//   parser->loadFile(u"C:\\IDE\\ScrivletINI.xml", -1);  // the flag has no effect
//   parser->getElement(u"Tags")->getText() == u"Tags"
// The file is UTF-8 with an XML declaration, values are attributes:
//   <Tags>
//     <Tag Name="Param" Val="&#9;@param &lt;x&gt;&#13;&#10;"/>
//   </Tags>
// Tab, CR and LF in a value are written as character references, so every value reads
// back unchanged. Only element children count as children (getChild counts from 0).
// Reading never expands DTD entities, loads nothing external and refuses a document type
// declaration that declares entities. Saving writes a file beside the target and renames
// it over the target; a value that XML cannot carry (U+0001, a lone surrogate) makes
// saveFile fail before anything is written.

#include <cstdint>

#include "platform/standin/drive_c.h"
#include "tags/loomtree.h"

namespace scrivlet::standin {

// The library's own error numbers, counted from vbObjectError + 512 as a COM component
// counts its own; besides them come the runtime's 5 (a kind other than 1) and 7.
enum LoomtreeErrorNumber : std::int32_t {
  kLoomtreeNotWellFormed = -2147221504 + 512 + 1,  // not XML, or cut short
  kLoomtreeEntitiesDeclared,                       // a DOCTYPE that declares entities
  kLoomtreeCannotRead,
  kLoomtreeCannotWrite,                            // the old file is left as it was
  kLoomtreeNotAnElement,                           // a node that createElement never made
  kLoomtreeNotAName,                               // an element or value name that XML forbids
  kLoomtreeNoSuchElement,
  kLoomtreeNoDocument,                             // nothing loaded, no root set
  kLoomtreeCannotAppend,                           // a foreign node, or one's own ancestor
  kLoomtreeCharacterNotAllowed,                    // U+0001, U+FFFE, a lone surrogate, ...
};

LoomtreeFactory libxml2Loomtree(DriveC driveC);

}  // namespace scrivlet::standin
