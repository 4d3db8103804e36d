#include "shell/dialogs/file_types.h"

#include <utility>

namespace {
const char kViewerProgram[] = "PaperLantern.exe";
const char kViewerExtensions[] = ".DOC.PDF.PPT.XLS.DOCX.XLSX.PPTX";
}  // namespace

std::vector<FileTypeHandler> BuildFileTypeHandlerTable() {
  return {FileTypeHandler{kViewerProgram, kViewerExtensions, kViewerExtensions, 1}, FileTypeHandler{}};
}

std::string SupportedExtensionText(const std::vector<FileTypeHandler>& table) {
  std::string text;
  for (const FileTypeHandler& h : table) {
    if (h.program.empty()) break;
    if (!h.enabled) continue;
    text += h.primaryExtensions;
    text += h.secondaryExtensions;
  }
  return text;
}

bool IsSupportedExtension(const std::string& extension, const std::string& supportedText) {
  if (extension.size() < 2 || extension[0] != '.') return false;
  for (size_t at = supportedText.find('.'); at != std::string::npos;) {
    size_t next = supportedText.find('.', at + 1);
    size_t len = (next == std::string::npos ? supportedText.size() : next) - at;
    if (supportedText.compare(at, len, extension) == 0 && len == extension.size()) return true;
    at = next;
  }
  return false;
}

int32_t IconIndexForType(const std::string& type) {
  static const std::pair<const char*, int32_t> kTypes[] = {
      {"DOC", kIconWord},         {"DOCX", kIconWord},        {"PPT", kIconPresentation},
      {"PPTX", kIconPresentation}, {"XLS", kIconWorkbook},    {"XLSX", kIconWorkbook},
      {"PDF", kIconPdf},          {"TXT", kIconText},         {"KRX", kIconPageModel},
      {"GUL", kIconGul},          {"HWP", kIconHwp},
  };
  for (const auto& [name, index] : kTypes)
    if (type == name) return index;
  return kIconBlank;
}

std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

std::string UpperExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : AsciiUpper(name.substr(dot));
}
