#pragma once
// Paths of the files that live next to the program, and the temporary folder.
// All three entries share one 1,024-byte buffer: each call overwrites what the
// previous one returned. Separators are '/'.

// The UI font file. The runtime cannot call the shell, so the shell registers
// its finder at start-up; without one the path is null.
using UiFontFinder = const char* (*)();
void RegisterUiFontFinder(UiFontFinder finder);

char* UiFontFilePath();
// The code data file "krxcode.dat" in the program's folder.
char* CodeDataFilePath();
// The port's temporary folder, or null when it names none.
char* TempFolderPath();
