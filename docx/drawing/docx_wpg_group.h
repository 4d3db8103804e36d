#pragma once
// Groups of word-processing shapes (wpg:wgp) read from their own branch of
// alternate content: the members (wps:wsp shapes with their text boxes,
// pic:pic pictures, nested wpg:grpSp groups) with their transforms, built
// when the group ends into one container frame of the drawing's extent.
class DocxBodyHandler;
class DocxWpgGroup;
class XmlElementHandler;
struct XmlHandlerContext;

// Nested groups read; deeper members are passed over.
constexpr int DocxMostGroupDepth = 8;

// A record for the wpg:wgp element starting in c, made its children's
// handler; null without memory.
DocxWpgGroup* DocxWpgGroupStart(DocxBodyHandler* body, XmlHandlerContext* c);
XmlElementHandler* DocxWpgAsHandler(DocxWpgGroup* group);
// The group's container frame and its members' frames, placed by the
// drawing; the record is deleted.
void DocxWpgGroupEnd(DocxBodyHandler* body, DocxWpgGroup* group);
// Deletes a record whose element never ended (null is ignored).
void DocxWpgGroupDelete(DocxWpgGroup* group);
