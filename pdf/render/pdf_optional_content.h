#pragma once
// Optional content of XObjects: whether the groups an image or form names
// under "OC" are shown in the document's default configuration.
#include "pdf/core/pdf_object.h"
#include "pdf/core/pdf_xref.h"

// True when the XObject's "OC" entry (a group, or a membership dictionary
// with its visibility policy) is off in the catalog's default
// configuration. Without "OC" or without "OCProperties" nothing is hidden.
bool PdfOptionalContentHides(PdfXrefTable* xref, const PdfDictionary* xobject);
