#pragma once
// The UI font file: the first file, from a list chosen by the user-interface
// language, that exists in the program's folder.

// User-interface languages, as the handset numbers them; the Chinese ones
// choose the Chinese font list.
enum : int {
  kLangChineseTraditional = 1028,
  kLangEnglish = 1033,
  kLangKorean = 1042,
  kLangChineseSimplified = 2052,
};

// The path of the UI font file in a process-wide buffer, rebuilt on each
// call. Without any candidate file it warns and names "tarn.ttf" in the
// program's folder, which may not exist.
const char* FindUiFontFile();

// The same for a given folder and language.
const char* FindUiFontFileIn(const char* folder, int language);

// The user-interface language: from the locale of the environment (LC_ALL,
// LC_MESSAGES, LANG): 1028 for zh_TW and zh_HK, 2052 for other Chinese,
// 1042 for Korean, else 1033.
int ShellUiLanguage();

// Hands FindUiFontFile to the runtime; the shell calls it at start-up,
// before the engine's initialisation opens the font.
void InstallUiFontFinder();

// Shows the warning when no font file exists; the default writes it to
// stderr. The platform layer replaces it with a message box.
using UiFontWarning = void (*)(const char* caption, const char* text);
void SetUiFontWarning(UiFontWarning show);
