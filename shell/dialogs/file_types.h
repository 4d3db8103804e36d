#pragma once
// The document types the shell opens: the handler table whose extension
// lists make the supported-extension text, and the type icons.
#include <cstdint>
#include <string>
#include <vector>

struct FileTypeHandler {
  std::string program;          // empty ends the table
  std::string primaryExtensions;
  std::string secondaryExtensions;
  int32_t enabled = 0;
};
// The one handler of this build: the viewer with ".DOC.PDF.PPT.XLS.DOCX.XLSX.PPTX" twice.
std::vector<FileTypeHandler> BuildFileTypeHandlerTable();
// Each enabled entry's primary list, then its secondary list, in order.
std::string SupportedExtensionText(const std::vector<FileTypeHandler>& table);
// The upper-cased extension (dot included) is exactly one of the text's
// extensions. A substring test would take ".DO", ".P" or a lone "." too.
bool IsSupportedExtension(const std::string& extension, const std::string& supportedText);

// Indices of the type icons (icon id = 101 + index).
enum : int32_t {
  kIconFolder = 0,
  kIconWord = 1,
  kIconPresentation = 2,
  kIconWorkbook = 3,
  kIconPdf = 4,
  kIconText = 5,
  kIconBlank = 6,
  kIconPageModel = 7,
  kIconGul = 8,
  kIconHwp = 9,
  kIconCount = 10,
};
constexpr int32_t kFirstFileIconId = 101;
// By an upper-cased type without its dot ("DOC", "PDF"...); anything else,
// also empty, is the blank document.
int32_t IconIndexForType(const std::string& type);
// The upper-cased extension of a name, dot included: the text from its
// last '.'; empty when the name has none.
std::string UpperExtension(const std::string& name);
std::string AsciiUpper(std::string s);
