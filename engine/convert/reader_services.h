#pragma once
// The document readers behind the converter front ends, as the front ends
// use them. Each reader object is one parsed document that a front end keeps
// for the open document's later pages; every operation answers 0 on failure.
// The readers are made through one table of factories, installed at start-up
// (tests install fakes).
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "pagemodel/document/convert_request.h"

// The kept workbook of .xls and .xlsx documents.
class WorkbookReader : public EngineHeapObject {
 public:
  virtual ~WorkbookReader() = default;
  // .xls: opens the workbook stream; status out on failure.
  virtual int32_t Open(const char* path, int32_t* status) = 0;
  // .xlsx: opens the package, then reads the workbook part.
  virtual int32_t OpenPackage(const char* path, int32_t* status) = 0;
  virtual int32_t ReadWorkbook(int32_t* status) = 0;
  // Loads worksheet index (from 0) once.
  virtual int32_t LoadSheet(int32_t index, int32_t* status) = 0;
  // The page of one sheet into request->document and request->page; may set
  // request->status (16: the sheet exceeds the memory budget).
  virtual int32_t BuildSheetPage(int32_t index, ConvertRequest* request) = 0;
};

// The kept presentation of .ppt documents: the file is reopened for each
// page; a work slide is made for each conversion.
class SlideDeckReader : public EngineHeapObject {
 public:
  virtual ~SlideDeckReader() = default;
  virtual int32_t Status() = 0;  // why the last operation failed
  virtual void NewWorkSlide() = 0;
  virtual void DeleteWorkSlide() = 0;
  virtual void SetFirstPageMode(int32_t page) = 0;
  virtual int32_t Open(const char* path, int32_t page) = 0;
  virtual int32_t PrepareSlides() = 0;
  virtual int32_t SetupPage(int32_t page) = 0;
  virtual int32_t BuildCurrentPage(ConvertRequest* request) = 0;
  virtual int32_t OpenFileHandle(const char* path) = 0;
  virtual void CloseFileHandle() = 0;
  virtual int32_t ReadSlideList() = 0;
  virtual int32_t RenderPage(int32_t page, ConvertRequest* request) = 0;
};

// The kept presentation of .pptx documents.
class SlidePackageReader : public EngineHeapObject {
 public:
  virtual ~SlidePackageReader() = default;
  virtual int32_t Status() = 0;
  virtual int32_t Open(const char* path) = 0;
  virtual int32_t ReadSlides() = 0;
  virtual int32_t Page(int32_t page, ConvertRequest* request) = 0;
};

struct ReaderFactories {
  WorkbookReader* (*makeXls)();
  WorkbookReader* (*makeXlsx)();
  SlideDeckReader* (*makePpt)();
  SlidePackageReader* (*makePptx)();
};

// The factories in use: the readers of this build unless others were
// installed.
const ReaderFactories& GetReaderFactories();
// Installs other factories (copied); null puts back the build's own.
void InstallReaderFactories(const ReaderFactories* factories);
