#pragma once
// Paths of the files that live next to the program, and the temporary folder.
// All three entries share one 1,024-byte buffer: each call overwrites what the
// previous one returned. Separators are '/'.

// The UI font file, as the shell's finder (g_RuntimeHooks.uiFontFinder) names
// it; null without a finder.
char* UiFontFilePath();
// The code data file "krxcode.dat" in the program's folder.
char* CodeDataFilePath();
// The port's temporary folder, or null when it names none.
char* TempFolderPath();
