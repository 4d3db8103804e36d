#include "docx/props/docx_style_record.h"

#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_states.h"
#include "docx/props/docx_attributes.h"

DocxStyleRecord::~DocxStyleRecord() {
  delete runProps;
  delete paraProps;
}

void DocxStyleRecord::InheritFrom(const DocxStyleRecord* base) {
  if (!base || base == this) return;
  if (base->paraProps) {
    if (!paraProps) paraProps = new DocxParaProps;
    paraProps->CopyFrom(base->paraProps);
  }
  if (base->runProps) {
    if (!runProps) runProps = new DocxRunProps;
    runProps->CopyFrom(base->runProps);
  }
  DocxCellMarginSet own = cellMargins;
  cellMargins = base->cellMargins;
  own.Apply(cellMargins.width);
  cellMargins.given |= own.given;
}

int DocxStyleRecord::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  if (XmlIs(name, "w:name")) {
    this->name.Assign(v ? v : "");
  } else if (XmlIs(name, "w:basedOn")) {
    basedOn.Assign(v ? v : "");
    basePending = 1;
  } else if (XmlIs(name, "w:semiHidden")) {
    semiHidden = 1;
  } else if (XmlIs(name, "w:rsid")) {
    rsid = DocxHexadecimal(v);
  } else if (XmlIs(name, "w:rPr")) {
    // A style's properties start from the document defaults, so that what
    // it leaves unsaid keeps the document's value.
    if (!runProps) {
      runProps = new DocxRunProps;
      if (partHandler && partHandler->docDefaults && partHandler->docDefaults != this &&
          partHandler->docDefaults->runProps)
        runProps->CopyFrom(partHandler->docDefaults->runProps);
    }
    c->handler = runProps;
    c->stateB = kDocxStateRunProps;
  } else if (XmlIs(name, "w:pPr")) {
    if (!paraProps) {
      paraProps = new DocxParaProps;
      if (partHandler && partHandler->docDefaults && partHandler->docDefaults != this &&
          partHandler->docDefaults->paraProps)
        paraProps->CopyFrom(partHandler->docDefaults->paraProps);
    }
    c->handler = paraProps;
    c->stateB = kDocxStateParaProps;
  } else if (c->stateB == kDocxStateCellMargins) {
    cellMargins.Read(c);
  } else if (c->stateB == kDocxStateTableProps) {
    // Of a table style's own properties its cell margins are read.
    if (XmlIs(name, "w:tblCellMar")) c->stateB = kDocxStateCellMargins;
    else c->flags |= XmlFlagSkip;
  } else if (XmlIs(name, "w:tblPr")) {
    c->stateB = kDocxStateTableProps;
  } else if (XmlIs(name, "w:tblStylePr") || XmlIs(name, "w:trPr") || XmlIs(name, "w:tcPr")) {
    // A table style's conditional formats would overwrite its own paragraph
    // and run properties: they are not read.
    c->flags |= XmlFlagSkip;
  }
  // A based-on style is taken once it has been read: only earlier ones.
  if (basePending && partHandler) {
    DocxStyleRecord* base = DocxFindStyleById(partHandler, basedOn);
    if (base && base != this) {
      InheritFrom(base);
      basePending = 0;
    }
  }
  return 1;
}
